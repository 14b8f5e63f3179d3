// The input fields' change handlers: each numeric field holds its text inside its range by
// replacing it, then sets off what follows from the field. A handler runs on every change
// of its field's text, typed or assigned, and nests when it assigns the field again.
#include <cstdint>
#include <string>

#include "platform/vcl/number_text.h"
#include "ui/kestrin.h"

namespace {

enum class TKind { Float, Integer };

struct TRange {
  TKind kind;
  long double minimum;
  const char* minimumText;
  long double maximum;
  const char* maximumText;
  const char* fallback;  // for a text that is not a number of the field's kind
};

//                               kind          minimum      maximum          fallback
constexpr TRange kAltitude     {TKind::Float,   0, "0",     3000, "3000",   "0"};
constexpr TRange kAspect       {TKind::Float,   0, "0",      360, "360",    "0"};
constexpr TRange kSlope        {TKind::Float,   0, "0",       85, "85",     "0"};
constexpr TRange kYear         {TKind::Integer, 0, "0",     3000, "3000",   "0"};
constexpr TRange kN2O          {TKind::Float,   0, "0",     3000, "3000",   "0"};
constexpr TRange kCO2          {TKind::Float,   0, "0",     3000, "3000",   "0"};
constexpr TRange kNutrients    {TKind::Float,   0, "0",        1, "1",      "0"};
constexpr TRange kSeasonDays   {TKind::Integer, 0, "0",      365, "365",    "0"};
constexpr TRange kAmplitude    {TKind::Float,   0, "0",      100, "100",    "0"};
constexpr TRange kTemperature  {TKind::Float,   0, "0",       50, "50",     "0"};
constexpr TRange kMoisture     {TKind::Float,   0, "0",        1, "1",      "0"};
constexpr TRange kPrecipitation{TKind::Integer, 0, "0",     3000, "3000",   "0"};
constexpr TRange kDuration     {TKind::Integer, 1, "1",     5000, "5000",   "100"};

long double Read(const vcl::TEdit* field, TKind kind) {
  if (kind == TKind::Integer) return vcl::StrToInt(field->Text());
  return vcl::StrToFloat(field->Text());
}

// Holds the field's text inside its range. A text in range is never rewritten ("0500"
// stays as typed). Every replacement runs this same check again, nested, on a text that is
// in range, so a correction never repeats itself; whatever fails in between, a failure of
// the nested run included, leaves the fallback text.
void CheckRange(vcl::TEdit* field, const TRange& range) {
  bool failed = false;
  try {
    // Asked this way round, a value that compares with nothing counts as below.
    if (!(Read(field, range.kind) >= range.minimum)) field->SetText(range.minimumText);
    // The text may just have been replaced: read it again.
    if (Read(field, range.kind) > range.maximum) field->SetText(range.maximumText);
  } catch (...) {
    failed = true;
  }
  if (failed) field->SetText(range.fallback);
}

}  // namespace

// The region field takes only codes, so it has no check. Setting the region sets the
// altitude to the middle of its range, which runs the altitude's own handler first.
void TKestrinForm::Edit1Change() {
  ShowRegion(Edit1->Text(), true);
  UpdateClimateFields();
  KalkulujRisk();
}

// Also the handler of the latitude and longitude fields: whichever sent it, it checks the
// altitude.
void TKestrinForm::Edit2Change() {
  CheckRange(Edit2, kAltitude);
  UpdateClimateFields();
  KalkulujRisk();
}

void TKestrinForm::Edit3Change() {
  CheckRange(Edit3, kAspect);
  UpdateClimateFields();
  KalkulujRisk();
}

void TKestrinForm::Edit4Change() {
  CheckRange(Edit4, kSlope);
  UpdateClimateFields();
  KalkulujRisk();
}

// A new year recalculates through the gas fields it rewrites, and not at all when both
// keep their texts.
void TKestrinForm::Edit5Change() {
  CheckRange(Edit5, kYear);
  UpdateGasFields();
}

void TKestrinForm::Edit6Change() {
  UpdateSoilFields();
  KalkulujRisk();
}

void TKestrinForm::Edit7Change() {
  CheckRange(Edit7, kN2O);
  KalkulujRisk();
}

void TKestrinForm::Edit8Change() {
  CheckRange(Edit8, kCO2);
  KalkulujRisk();
}

void TKestrinForm::Edit9Change() {
  CheckRange(Edit9, kNutrients);
  KalkulujRisk();
}

void TKestrinForm::Edit10Change() {
  CheckRange(Edit10, kSeasonDays);
  KalkulujRisk();
}

void TKestrinForm::Edit11Change() {
  CheckRange(Edit11, kAmplitude);
  KalkulujRisk();
}

void TKestrinForm::Edit12Change() {
  CheckRange(Edit12, kTemperature);
  KalkulujRisk();
}

void TKestrinForm::Edit13Change() {
  CheckRange(Edit13, kMoisture);
  KalkulujRisk();
}

void TKestrinForm::Edit14Change() {
  CheckRange(Edit14, kPrecipitation);
  KalkulujRisk();
}

// The stand's duration enters no calculation.
void TKestrinForm::DurationEditChange() { CheckRange(DurationEdit, kDuration); }

// Neither mouse-down handler is bound to a control. The detailed one opens the climate
// values for typing; the generalized one derives them all and closes them, as loading a
// stand whose climate is derived from its site does.
void TKestrinForm::DetailedShapeMouseDown() {
  for (int n = 7; n <= 14; ++n) Edit(n)->Enabled = true;
}

void TKestrinForm::GeneralizedShapeMouseDown() {
  UpdateGasFields();
  UpdateSoilFields();
  // The climate writer fills only fields that hold a text.
  for (vcl::TEdit* field : {Edit10, Edit11, Edit12, Edit14}) field->SetText("0");
  UpdateClimateFields();
  for (int n = 7; n <= 14; ++n) Edit(n)->Enabled = false;
}
