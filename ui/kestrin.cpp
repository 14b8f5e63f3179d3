#include "ui/kestrin.h"

#include <string>

#include "engine/recalculation.h"

TKestrinForm* KestrinForm = nullptr;

TKestrinForm::TKestrinForm() : vcl::TForm("KestrinForm") {
  for (int n = 1; n <= 34; ++n) {
    vcl::TEdit* edit = Create<vcl::TEdit>("Edit" + std::to_string(n));
    vcl::TEdit** slot[] = {nullptr, &Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,
                           &Edit9,  &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17,
                           &Edit18, &Edit19, &Edit20, &Edit21, &Edit22, &Edit23, &Edit24, &Edit25, &Edit26,
                           &Edit27, &Edit28, &Edit29, &Edit30, &Edit31, &Edit32, &Edit33, &Edit34};
    *slot[n] = edit;
  }
  // The codes are picked, never typed; results are only shown. The last agent box accepts
  // typing, but nothing reads what is typed there.
  Edit1->ReadOnly = true;
  Edit6->ReadOnly = true;
  for (int n = 17; n <= 26; ++n) Edit(n)->ReadOnly = true;
  for (int n = 28; n <= 34; ++n) Edit(n)->ReadOnly = true;
  // The first agent is selected when the window opens.
  Edit17->BevelKind = vcl::bkFlat;
  Edit17->Color = vcl::clSilver;

  ComboBox1 = Create<vcl::TComboBox>("ComboBox1");
  StringGrid2 = Create<vcl::TStringGrid>("StringGrid2", 6, 2);
  ListBox3 = Create<vcl::TListBox>("ListBox3");
  ListBox4 = Create<vcl::TListBox>("ListBox4");
  Label9 = Create<vcl::TLabel>("Label9");
  Label10 = Create<vcl::TLabel>("Label10");
  DurationEdit = Create<vcl::TEdit>("DurationEdit");
}

void TKestrinForm::KalkulujRisk() { engine::KalkulujRisk(*this); }

void TKestrinForm::ErrorMessage() { engine::ErrorMessage(*this); }
