#include "server/DemoData.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "server/LogoPicture.h"
#include "server/PasswordHash.h"

namespace zuvararu {

namespace {

// Drawn with the literal bound below(20), so a change of size must be carried to those calls.
constexpr std::array<const char*, 20> kFirstNames{
    "José",   "María",  "Andrés",    "Lucía",   "Sebastián", "Ángela", "Julián",
    "Sofía",  "Martín", "Valentina", "Nicolás", "Mónica",    "Óscar",  "Paula",
    "Hernán", "Inés",   "Tomás",     "Débora",  "Rubén",     "Camila"};
// Besides naming employees, entry t - 1 names third party t, so the 20 here also bounds that loop.
constexpr std::array<const char*, 20> kLastNames{
    "Gómez",    "Rodríguez", "Pérez",   "Muñoz",    "Hernández", "Díaz",  "López",
    "Martínez", "Sánchez",   "Ramírez", "Vásquez",  "Castaño",   "Peña",  "Jiménez",
    "Ordóñez",  "Suárez",    "Álvarez", "Quiñones", "Núñez",     "Galvis"};
// The position sets the concept code: the first entry is 500, the fifteenth 514. Loops and draws
// use size(), so entries may be appended freely.
constexpr std::array<const char*, 15> kConcepts{
    "Auxilio educativo", "Matrícula universitaria", "Pensión escolar", "Útiles escolares",
    "Curso de inglés",   "Diplomado técnico",       "Posgrado",        "Transporte escolar",
    "Uniformes",         "Libros de texto",         "Maestría",        "Crédito educativo",
    "Seminario",         "Educación continua",      "Bachillerato"};

// The colours go to the logo, `employees` and `plans` say how many rows to generate, and `counter`
// decides whether the company gets a GN_CORMT row.
struct Company {
  int code;
  const char* name;
  const char* initials;
  const char* nit;
  uint8_t red, green, blue;
  int employees;
  int plans;
  bool counter;
};

// Together these give 305 employees and 1000 plans.
constexpr std::array<Company, 3> kCompanies{{
    {1, "Industrias Andinas S.A.", "INDANDINA", "900.123.456-7", 0x1f, 0x4e, 0x8c, 110, 340, true},
    {2, "Comercializadora del Caribe Ltda.", "COMCARIBE", "800.765.432-1", 0xc2, 0x41, 0x1d, 95,
     330, true},
    {7, "Servicios Médicos del Pacífico S.A.S.", "SERMEDPAC", "901.246.802-5", 0x2e, 0x8b, 0x57,
     100, 330, false},
}};

struct Program {
  const char* code;
  const char* name;
  const char* help;
};

// The grant loops in LoadDemoData repeat these codes as literals, so a program added here is
// granted to nobody until it is listed there too.
constexpr std::array<Program, 6> kPrograms{{
    {"YNmContr", "Contratos", "ayuda/nomina/contratos.htm"},
    {"YBiEmple", "Empleados", "ayuda/bienestar/empleados.htm"},
    {"YBiFamil", "Familiares", "ayuda/bienestar/familiares del empleado.htm"},
    {"YGnTerce", "Terceros", "ayuda/general/terceros.htm"},
    {"YNmConce", "Conceptos de nómina", "ayuda/nomina/conceptos.htm"},
    {"ZUvAraru", "Plan Educacional", "ayuda/nomina/plan educacional.htm"},
}};

// Deterministic draws: the standard engine's sequence is fixed; its distributions are not.
class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}
  // Gives 0 to n - 1, so below(4) yields 0, 1, 2 or 3. n must be at least 1, since 0 would divide
  // by zero.
  int below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }

 private:
  std::mt19937 engine_;
};

// Formats midnight of a day with zero padding: (2024, 3, 7) gives "2024-03-07 00:00:00.000". The
// date is not checked; callers draw days from 1 to 28, which exist in every month.
std::string Stamp(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00.000", year, month, day);
  return text;
}

}  // namespace

void LoadDemoData(Connection& c, const std::string& demoPassword) {
  Draw draw(20240601);
  auto marks = [&](int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += (i > 1 ? ", " : "") + c.placeholder(i);
    return text;
  };
  const std::string insertCompany = "INSERT INTO GN_EMPRE VALUES (" + marks(5) + ")";
  const std::string insertEmployee = "INSERT INTO BI_EMPLE VALUES (" + marks(5) + ")";
  const std::string insertContract = "INSERT INTO NM_CONTR VALUES (" + marks(4) + ")";
  const std::string insertFamily = "INSERT INTO BI_FAMIL VALUES (" + marks(5) + ")";
  const std::string insertThird = "INSERT INTO GN_TERCE VALUES (" + marks(4) + ")";
  const std::string insertConcept = "INSERT INTO NM_CONCE VALUES (" + marks(3) + ")";
  const std::string insertPlan = "INSERT INTO NM_PLEDU VALUES (" + marks(14) + ")";

  for (const Program& p : kPrograms)
    c.run("INSERT INTO ZR_PROGRAMS VALUES (" + marks(3) + ")", {p.code, p.name, p.help});
  for (const char* code : {"YNmContr", "YBiEmple", "YBiFamil", "YGnTerce", "YNmConce", "ZUvAraru"})
    c.run("INSERT INTO ZR_PROGRAM_GRANTS VALUES (" + marks(2) + ")", {"A", code});
  for (const char* code : {"YNmContr", "YBiEmple", "YGnTerce"})
    c.run("INSERT INTO ZR_PROGRAM_GRANTS VALUES (" + marks(2) + ")", {"C", code});

  c.run("INSERT INTO ZR_USERS (USER_CODE, PASSWORD_HASH, USER_TYPE) VALUES (" + marks(3) + ")",
        {kDemoUser, HashPassword(demoPassword), "A"});
  for (const Company& company : kCompanies) {
    const auto code = static_cast<int64_t>(company.code);
    c.run(insertCompany, {code, company.name, company.initials, company.nit,
                          SqlBlob{LogoBitmap(96, 48, company.red, company.green, company.blue)}});
    c.run("INSERT INTO ZR_USER_COMPANIES VALUES (" + marks(2) + ")", {kDemoUser, code});

    struct Employee {
      double code;
      std::vector<std::string> contracts;
      std::vector<double> family;
    };
    std::vector<Employee> employees;
    for (int e = 0; e < company.employees; ++e) {
      Employee employee{
          static_cast<double>(10000000 + company.code * 1000000 + e * 7919 % 1000000), {}, {}};
      const std::string first = std::string(kFirstNames[static_cast<size_t>(draw.below(20))]) +
                                " " + kFirstNames[static_cast<size_t>(draw.below(20))];
      const std::string last = std::string(kLastNames[static_cast<size_t>(draw.below(20))]) + " " +
                               kLastNames[static_cast<size_t>(draw.below(20))];
      c.run(insertEmployee,
            {code, employee.code, first, last, "E" + std::to_string(company.code * 1000 + e)});
      const int contracts = 1 + draw.below(2);
      for (int k = 0; k < contracts; ++k) {
        employee.contracts.push_back(std::to_string(company.code) + "-" + std::to_string(e + 1) +
                                     "-" + std::to_string(k + 1));
        c.run(insertContract,
              {code, employee.code, employee.contracts.back(),
               Stamp(2010 + draw.below(14), 1 + draw.below(12), 1 + draw.below(28))});
      }
      const int family = draw.below(4);
      for (int f = 0; f < family; ++f) {
        employee.family.push_back(employee.code * 10 + f + 1);
        c.run(insertFamily, {code, employee.code, employee.family.back(),
                             std::string(kFirstNames[static_cast<size_t>(draw.below(20))]), last});
      }
      employees.push_back(std::move(employee));
    }
    for (int t = 1; t <= 20; ++t)
      c.run(insertThird, {code, static_cast<double>(t * 101),
                          "Institución " + std::string(kLastNames[static_cast<size_t>(t - 1)]),
                          "Educativa " + std::to_string(t)});
    for (int k = 0; k < static_cast<int>(kConcepts.size()); ++k)
      c.run(insertConcept,
            {code, static_cast<int64_t>(500 + k), kConcepts[static_cast<size_t>(k)]});

    for (int p = 1; p <= company.plans; ++p) {
      const Employee& employee = employees[static_cast<size_t>(draw.below(company.employees))];
      const bool ownPlan = employee.family.empty() || draw.below(3) == 0;
      const double beneficiary = ownPlan ? employee.code
                                         : employee.family[static_cast<size_t>(draw.below(
                                               static_cast<int>(employee.family.size())))];
      const int third = draw.below(4);  // a quarter of the plans have no third party
      const bool edited = draw.below(5) == 0;
      c.run(
          insertPlan,
          {edited ? "ANALISTA" : "DEMO", Stamp(2023, 1 + draw.below(12), 1 + draw.below(28)),
           edited ? "M" : "A", code, static_cast<int64_t>(p), employee.code,
           employee.contracts[static_cast<size_t>(
               draw.below(static_cast<int>(employee.contracts.size())))],
           beneficiary, static_cast<int64_t>(500 + draw.below(static_cast<int>(kConcepts.size()))),
           static_cast<double>(50000 * (1 + draw.below(80))) + 0.5 * draw.below(2),
           Stamp(2024, 1 + draw.below(12), 1 + draw.below(28)),
           third == 0 ? 0.0 : static_cast<double>(third * 101), edited ? "M" : "A",
           static_cast<int64_t>(1 + draw.below(12))});
    }
    if (company.counter)
      c.run("INSERT INTO GN_CORMT VALUES (" + marks(3) + ")",
            {code, "NM_PLEDU", static_cast<int64_t>(company.plans)});
  }
  // Declared look-ups the module never opens still hold a few rows.
  for (const Company& company : kCompanies) {
    const auto code = static_cast<int64_t>(company.code);
    c.run("INSERT INTO NM_TPROT VALUES (" + marks(3) + ")",
          {code, int64_t{1}, "Protección básica"});
    c.run("INSERT INTO NM_MDEJA VALUES (" + marks(3) + ")", {code, "R", "Retiro voluntario"});
  }
}

}  // namespace zuvararu
