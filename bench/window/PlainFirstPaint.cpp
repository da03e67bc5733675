/*
 * Repeats the module's opening from its survey, each stage feeding the next. The constructor
 * hashes the password once, so that open() pays for a verification and not for the hashing. The
 * plans read into the new form's table give the rows whose look-ups run before the window is
 * shown, and a stage that fails raises and ends the opening.
 */
#include "bench/window/PlainFirstPaint.h"

#include <sodium.h>

#include <stdexcept>
#include <utility>

#include "bench/rules/DirectGrid.h"
#include "bench/window/PlainQueries.h"

PlainFirstPaint::PlainFirstPaint(ModuleSurvey survey, std::string databasePath, std::string user,
                                 std::string password)
    : survey_(std::move(survey)),
      databasePath_(std::move(databasePath)),
      user_(std::move(user)),
      password_(std::move(password)) {
  char hash[crypto_pwhash_STRBYTES];
  // sodium_init() returns 1 when the library is already initialised, so only a negative result is
  // a failure.
  if (sodium_init() < 0 || crypto_pwhash_str(hash, password_.data(), password_.size(),
                                             crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                             crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("libsodium could not hash the password");
  hash_ = hash;
}

PlainFirstPaint::~PlainFirstPaint() = default;

void PlainFirstPaint::open() {
  if (crypto_pwhash_str_verify(hash_.c_str(), password_.data(), password_.size()) != 0)
    throw std::runtime_error("the password did not verify");
  PlainQueries queries(databasePath_, survey_.plans);
  if (queries.companies(user_) == 0) throw std::runtime_error("the user has no company");
  form_ = std::make_unique<PlainForm>(survey_.windowSize, survey_.widgets);
  const std::vector<GridRow> rows = queries.plans(form_->table(), survey_.gridRows);
  // plans() returns at most gridRows rows, so a difference means too few.
  if (static_cast<int>(rows.size()) != survey_.gridRows)
    throw std::runtime_error("the company has fewer plans than the grid shows");
  DirectGrid lookups(databasePath_, survey_.contractLookup);
  if (lookups.run(rows) == 0) throw std::runtime_error("the look-ups found no row");
  form_->showPainted();
}

void PlainFirstPaint::close() noexcept { form_.reset(); }
