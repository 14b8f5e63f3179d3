/*
 * Builds the about box from its form description: a lowered panel with a centred read-only memo of
 * credits, and an OK button. The constructor binds the three named components.
 */
#include "ui/demo.h"

#include "platform/vcl/form_builder.h"

// Shared instance; FormShow shows it only when it is not null.
TDemoForm* DemoForm = nullptr;

namespace {

// The memo's lines are the credit text shown; BitBtn1's kind is bkOK.
const char* const kDemoFormDescription = R"dfm(
object DemoForm: TDemoForm
  Caption = ''
  BorderStyle = bsToolWindow
  Position = poScreenCenter
  Scaled = False
  Visible = False
  ClientWidth = 347
  ClientHeight = 175
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 329
    Height = 129
    BevelOuter = bvLowered
    object Memo1: TMemo
      Left = 8
      Top = 8
      Width = 313
      Height = 113
      ReadOnly = True
      Alignment = taCenter
      Lines.Strings = (
        ''
        '© Autori programu Kestrin'
        ''
        'Program vznikol v rámci výskumného'
        'projektu, ktorý sa zaoberal rizikom'
        'poškodenia lesných porastov'
        'škodlivými činiteľmi.')
    end
  end
  object BitBtn1: TBitBtn
    Left = 136
    Top = 143
    Width = 75
    Height = 25
    Kind = bkOK
  end
end
)dfm";

}  // namespace

TDemoForm::TDemoForm() : vcl::TForm("DemoForm") {
  vcl::BuildForm(*this, kDemoFormDescription);
  Panel1 = Get<vcl::TPanel>("Panel1");
  // Each Get comes after BuildForm, once the named component exists.
  BitBtn1 = Get<vcl::TBitBtn>("BitBtn1");
  Memo1 = Get<vcl::TMemo>("Memo1");
}
