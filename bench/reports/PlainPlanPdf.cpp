/*
 * Draws the plan report by hand with Qt from rows read through prepared SQLite statements. The
 * constructor opens the database read-only and prepares the statements once, and each write reuses
 * them, so every statement is reset after its rows are read. write loads the company for the page
 * header, then walks the plans, looks up each one's names and draws two boxes per plan at a
 * running height y. When the next block would not fit, newPage draws the header and footer and
 * sets y back below the header. Positions are in millimetres until Mm turns them into device dots.
 */
#include "bench/reports/PlainPlanPdf.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <stdexcept>

namespace {

constexpr double kDpi = 1200;
// 1200 / 25.4 is about 47.24 dots per millimetre.
constexpr double kDotsPerMm = kDpi / 25.4;
constexpr double kLeft = 10;  // margins
constexpr double kTop = 10;
constexpr double kHeader = 25;
constexpr double kRecord = 13;
constexpr double kChild = 33;
constexpr double kFooter = 4;
// The lower margin edge of a 279.4 mm page, 269.4 mm; the footer takes the last 4 mm above it, so
// records must end by 265.4.
constexpr double kPageBottom = 279.4 - 10;
constexpr double kBandWidth = 195.9;

// Owns one prepared statement and finalizes it when destroyed. Copying is off because two owners
// would finalize the same statement twice.
class Statement {
 public:
  Statement(sqlite3* db, const char* text) {
    if (sqlite3_prepare_v2(db, text, -1, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("cannot prepare: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Positions count from 1, while the columns read below count from 0. It returns the statement
  // itself so that binds can be chained.
  Statement& bind(int position, double value) {
    sqlite3_bind_double(stmt_, position, value);
    return *this;
  }
  bool step() { return sqlite3_step(stmt_) == SQLITE_ROW; }
  // SQLite refuses new bindings on a statement that is still on a row, so this has to come between
  // a step and the next bind. The values bound earlier stay in place.
  void reset() { sqlite3_reset(stmt_); }
  double number(int column) const { return sqlite3_column_double(stmt_, column); }
  QString text(int column) const {
    // The bytes belong to SQLite and last only until the next step or reset, so they are copied
    // into a QString. A NULL column gives an empty text.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return bytes ? QString::fromUtf8(bytes) : QString();
  }
  QByteArray blob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return bytes ? QByteArray(bytes, sqlite3_column_bytes(stmt_, column)) : QByteArray();
  }
  // The two texts of the one row a look-up finds, trimmed and joined by a blank.
  QString names(int first) {
    QString joined;
    // The outer trim removes the blank left over when one part is empty: " ANA " with a NULL
    // surname gives "ANA". With no row the result stays empty.
    if (step()) joined = (text(first).trimmed() + u' ' + text(first + 1).trimmed()).trimmed();
    reset();
    return joined;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

sqlite3* Open(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite normally hands back a connection even when opening fails. The message lives in it, so
    // it is copied before the close.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  return db;
}

QRectF Mm(double left, double top, double width, double height) {
  return {left * kDotsPerMm, top * kDotsPerMm, width * kDotsPerMm, height * kDotsPerMm};
}

QFont Arial(double points, bool bold = false, bool italic = false) {
  QFont font(QStringLiteral("Arial"));
  // A point is 1/72 inch, so 10 points are 10 / 72 * 1200 = 166.7 pixels; adding 0.5 before the
  // cast rounds that to 167.
  font.setPixelSize(static_cast<int>(points / 72 * kDpi + 0.5));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// Fifteen significant digits keep long codes whole: 12345678 stays as it is, where six digits
// would give 1.23457e+07.
QString Number(double value) { return QString::number(value, 'g', 15); }

}  // namespace

// The statements write runs, prepared together. ?1 is the company in all of them; the remaining
// parameters are the plan limit or the codes taken from the current plan.
struct PlainPlanPdf::Statements {
  explicit Statements(sqlite3* db)
      : plans(db,
              "SELECT COD_EMPL, NRO_CONT, COD_BENE, COD_TERC, COD_CONC, VAL_PLAN, FEC_PAGO"
              " FROM NM_PLEDU WHERE COD_EMPR = ?1 AND RMT_PLED <= ?2 ORDER BY RMT_PLED"),
        company(db, "SELECT NOM_EMPR, NIT_EMPR, BMP_REPO FROM GN_EMPRE WHERE COD_EMPR = ?1"),
        employee(db,
                 "SELECT NOM_EMPL, APE_EMPL FROM BI_EMPLE WHERE COD_EMPR = ?1 AND COD_EMPL = ?2"),
        family(db,
               "SELECT NOM_FAMI, APE_FAMI FROM BI_FAMIL WHERE COD_EMPR = ?1 AND COD_EMPL = ?2"
               " AND COD_FAMI = ?3"),
        thirdParty(db,
                   "SELECT NOM_TERC, APE_TERC FROM GN_TERCE WHERE COD_EMPR = ?1 AND COD_TERC = ?2"),
        conceptName(db, "SELECT NOM_CONC FROM NM_CONCE WHERE COD_EMPR = ?1 AND COD_CONC = ?2") {}
  Statement plans;
  Statement company;
  Statement employee;
  Statement family;
  Statement thirdParty;
  Statement conceptName;
};

PlainPlanPdf::PlainPlanPdf(const std::string& databasePath, int company)
    : db_(Open(databasePath)),
      statements_(std::make_unique<Statements>(db_.get())),
      company_(company) {}

PlainPlanPdf::~PlainPlanPdf() = default;

int PlainPlanPdf::write(int plans, const std::string& pdfPath) {
  Statements& s = *statements_;
  s.company.bind(1, company_);
  if (!s.company.step()) throw std::runtime_error("no such company");
  const QString companyName = s.company.text(0);
  const QString nit = QStringLiteral("NIT: ") + s.company.text(1);
  const QImage logo = QImage::fromData(s.company.blob(2));
  // The texts and the image have been taken out by now, so the row can go and the next write can
  // bind again.
  s.company.reset();

  QPdfWriter pdf(QString::fromStdString(pdfPath));
  pdf.setResolution(static_cast<int>(kDpi));
  pdf.setPageSize(QPageSize(QSizeF(215.9, 279.4), QPageSize::Millimeter));
  // Without margins the painter's origin is the corner of the paper, which is what the millimetre
  // positions count from.
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  // Declared after the writer, so it is destroyed first and finishes painting while the writer
  // still exists.
  QPainter painter(&pdf);
  const QLocale colombia(QLocale::Spanish, QLocale::Colombia);
  const QFont bold10 = Arial(10, true), bold8 = Arial(8, true), bold6 = Arial(6, true);
  const QFont plain10 = Arial(10), plain8 = Arial(8), italic8 = Arial(8, false, true);
  const QColor grey(228, 228, 228);
  painter.setPen(QPen(Qt::black, 0.26 * kDotsPerMm));

  int page = 0;
  double y = 0;
  const auto newPage = [&] {
    // The writer already starts on a first page, so only later pages are asked for.
    if (page > 0) pdf.newPage();
    ++page;
    if (!logo.isNull()) {
      const QRectF frame = Mm(kLeft, kTop, 40, 25);
      // Fits the logo inside 40 x 25 mm without distorting it, then centres it: an 800 x 400 image
      // becomes 40 x 20 mm with 2.5 mm free above and below.
      const QSizeF size = QSizeF(logo.size()).scaled(frame.size(), Qt::KeepAspectRatio);
      painter.drawImage(QRectF(frame.center() - QPointF(size.width(), size.height()) / 2, size),
                        logo);
    }
    painter.setFont(bold10);
    painter.drawText(Mm(kLeft + 40, kTop + 3, 120, 5), Qt::AlignLeft | Qt::TextWordWrap,
                     companyName);
    painter.setFont(bold8);
    painter.drawText(Mm(kLeft + 110, kTop + 8, 50, 4), Qt::AlignLeft, nit);
    painter.drawText(Mm(kLeft + 40, kTop + 11.97, 120, 4), Qt::AlignLeft,
                     QStringLiteral("NOMINA - Plan Educacional'"));
    painter.drawText(Mm(kLeft + 40, kTop + 15.97, 120, 4), Qt::AlignLeft,
                     QStringLiteral("Plan Educacional"));
    painter.setFont(bold6);
    painter.drawText(Mm(kLeft + 170, kTop + 8, 26, 4), Qt::AlignVCenter,
                     QStringLiteral("Página: ") + QString::number(page));
    painter.drawText(Mm(kLeft + 170, kTop + 12, 26, 4), Qt::AlignVCenter,
                     QStringLiteral("Fecha: 25/12/2026"));
    painter.drawText(Mm(kLeft + 170, kTop + 16, 26, 4), Qt::AlignVCenter,
                     QStringLiteral("Hora: 10:00:00"));
    painter.setFont(plain8);
    const double footer = kPageBottom - kFooter;
    painter.drawText(Mm(kLeft, footer, 40, 4), Qt::AlignRight, QStringLiteral("Yanuva: NMPLEDU"));
    painter.drawText(Mm(kLeft + 60, footer, 50, 4), Qt::AlignLeft, QStringLiteral("Usuario: DEMO"));
    painter.drawText(Mm(kLeft + 110, footer, 50, 4), Qt::AlignLeft,
                     QStringLiteral("Yanuva by Tesmira"));
    painter.setFont(italic8);
    painter.drawText(Mm(kLeft + 160, footer, 36, 4), Qt::AlignLeft, QStringLiteral("Norvane Labs"));
    y = kTop + kHeader;
  };

  int count = 0;
  s.plans.bind(1, company_).bind(2, plans);
  while (s.plans.step()) {
    const double employeeCode = s.plans.number(0), beneficiary = s.plans.number(2);
    const double thirdParty = s.plans.number(3), conceptCode = s.plans.number(4);
    s.employee.bind(1, company_).bind(2, employeeCode);
    const QString employee = s.employee.names(0);
    QString beneficiaryName;
    // An employee who is their own beneficiary needs no family look-up; the name just read serves
    // for both.
    if (beneficiary == employeeCode) {
      beneficiaryName = employee;
    } else {
      s.family.bind(1, company_).bind(2, employeeCode).bind(3, beneficiary);
      beneficiaryName = s.family.names(0);
    }
    s.thirdParty.bind(1, company_).bind(2, thirdParty);
    const QString thirdPartyName = s.thirdParty.names(0);
    s.conceptName.bind(1, company_).bind(2, conceptCode);
    QString conceptText;
    if (s.conceptName.step()) conceptText = s.conceptName.text(0);
    s.conceptName.reset();

    // A plan takes 13 + 33 = 46 mm and is never split. From y = 35 five plans end at 265, within
    // 265.4, and a sixth starts a new page.
    if (page == 0 || y + kRecord + kChild > kPageBottom - kFooter) newPage();
    painter.setBrush(grey);
    painter.drawRect(Mm(kLeft, y, kBandWidth, kRecord));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(bold10);
    painter.drawText(Mm(kLeft + 4, y + 2, 24, 5), Qt::AlignHCenter,
                     QStringLiteral("Identificación"));
    painter.drawText(Mm(kLeft + 31, y + 2, 17, 5), Qt::AlignHCenter, QStringLiteral("Contrato"));
    painter.drawText(Mm(kLeft + 50, y + 2, 140, 5), Qt::AlignLeft, QStringLiteral("Nombre"));
    painter.setFont(plain10);
    painter.drawText(Mm(kLeft + 4, y + 7, 24, 5), Qt::AlignLeft, Number(employeeCode));
    painter.drawText(Mm(kLeft + 31, y + 7, 17, 5), Qt::AlignLeft, s.plans.text(1));
    painter.drawText(Mm(kLeft + 50, y + 7, 140, 5), Qt::AlignLeft, employee);
    y += kRecord;
    painter.drawRect(Mm(kLeft, y, kBandWidth, kChild));
    // Each top is an offset from the upper edge of the detail box, since y has already moved past
    // the grey one. The payment date keeps its first ten characters, so "2024-05-01 00:00:00"
    // prints as 01/05/2024.
    const struct {
      double top;
      const char* label;
      QString value;
    } rows[] = {
        {1, "Beneficiario", Number(beneficiary) + QStringLiteral(" - ") + beneficiaryName},
        {7, "Tercero", Number(thirdParty) + QStringLiteral(" - ") + thirdPartyName},
        {13.53, "Concepto", Number(conceptCode) + QStringLiteral(" - ") + conceptText},
        {20.53, "Valor", colombia.toCurrencyString(s.plans.number(5), QStringLiteral("$"), 2)},
        {27, "Fecha Pago",
         colombia.toString(QDate::fromString(s.plans.text(6).left(10), Qt::ISODate),
                           QStringLiteral("dd/MM/yyyy"))},
    };
    for (const auto& row : rows) {
      painter.drawText(Mm(kLeft + 8, y + row.top, 21, 5), Qt::AlignRight,
                       QString::fromUtf8(row.label));
      painter.drawText(Mm(kLeft + 32, y + row.top, 157, 5), Qt::AlignLeft, row.value);
    }
    y += kChild;
    ++count;
  }
  s.plans.reset();
  // The total needs 11 mm, so after five plans on a page it goes to a page of its own: 1000 plans
  // fill 200 pages and the function returns 201. With no plans this still makes one page, showing
  // a count of 0.
  if (page == 0 || y + 11 > kPageBottom - kFooter) newPage();
  painter.setFont(bold10);
  painter.drawText(Mm(kLeft + 99, y + 4.03, 29, 5), Qt::AlignHCenter,
                   QStringLiteral("Total Registros"));
  painter.drawText(Mm(kLeft + 132, y + 4.03, 61, 5), Qt::AlignLeft, QString::number(count));
  return page;
}
