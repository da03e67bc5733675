/*
 * Generates the rows by formula from the row number, so each run measures the same data. The
 * values lie row after row in one flat vector, in the order of the field list. PlainPlanRows reads
 * them by column number, so moving a column here means changing it there too.
 */
#include "bench/datasets/PlanPacket.h"

#include <string>

#include "platform/rtl/DateUtils.h"

namespace {

Variant Ansi(const std::string& s) { return Variant(AnsiString(s)); }

}  // namespace

const DataPacket& PlanPacket() {
  static const DataPacket packet = [] {
    DataPacket p;
    p.fields = {{"ACT_USUA", TFieldType::ftString, 8, false},
                {"ACT_HORA", TFieldType::ftDateTime, 0, false},
                {"ACT_ESTA", TFieldType::ftFixedChar, 1, false},
                {"COD_EMPR", TFieldType::ftSmallint, 0, true},
                {"RMT_PLED", TFieldType::ftInteger, 0, true},
                {"COD_EMPL", TFieldType::ftFloat, 0, false},
                {"NRO_CONT", TFieldType::ftString, 12, false},
                {"COD_BENE", TFieldType::ftFloat, 0, false},
                {"COD_CONC", TFieldType::ftSmallint, 0, false},
                {"VAL_PLAN", TFieldType::ftFloat, 0, false},
                {"FEC_PAGO", TFieldType::ftDateTime, 0, false},
                {"COD_TERC", TFieldType::ftFloat, 0, false},
                {"IND_OPER", TFieldType::ftFixedChar, 1, false},
                {"NUM_CUOT", TFieldType::ftSmallint, 0, false}};
    p.values.reserve(size_t(kPlanRows) * p.fields.size());
    // ACT_HORA advances a hundredth of a day per row: row 150 is 1.5 days on, 02/01/2024 12:00.
    // FEC_PAGO adds whole days only, so it has no time of day.
    TDateTime day = EncodeDate(2024, 1, 1);
    for (int r = 0; r < kPlanRows; ++r) {
      // The contract numbers run from Ct-100000 to Ct-199999. Their mixed case makes the locate
      // keys depend on ignoring case, and "ct-19998" first matches at row 99980, near the end of
      // the scan.
      p.values.insert(
          p.values.end(),
          {Ansi("USR" + std::to_string(r % 1000)), Variant::fromDateTime(day + r * 0.01),
           Ansi(r % 2 ? "A" : "M"), Variant(int16_t(1)), Variant(int32_t(r + 1)),
           Variant(double(10000000 + r)), Ansi("Ct-" + std::to_string(100000 + r)),
           Variant(double(r % 5)), Variant(int16_t(r % 300)), Variant(1500000.5 + r),
           Variant::fromDateTime(day + r % 365), Variant(0.0), Ansi("A"),
           Variant(int16_t(r % 24))});
    }
    return p;
  }();
  return packet;
}
