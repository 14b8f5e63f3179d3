/*
 * Builds the detail window from its form description and binds Memo1, a read-only memo that fills
 * the window.
 */
#include "ui/Detail.h"

#include "platform/vcl/form_builder.h"

// The one shared instance; it stays null until something assigns it.
TDetailForm* DetailForm = nullptr;

namespace {

const char* const kDetailFormDescription = R"dfm(
object DetailForm: TDetailForm
  Caption = 'DetailForm'
  BorderStyle = bsToolWindow
  Position = poScreenCenter
  Scaled = False
  Visible = False
  ClientWidth = 640
  ClientHeight = 452
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  object Memo1: TMemo
    Align = alClient
    ReadOnly = True
    ScrollBars = ssVertical
    Font.Name = 'Courier'
    Font.Height = -11
    Lines.Strings = (
      '')
  end
end
)dfm";

}  // namespace

TDetailForm::TDetailForm() : vcl::TForm("DetailForm") {
  vcl::BuildForm(*this, kDetailFormDescription);
  // Memo1 exists only after BuildForm has made the components.
  Memo1 = Get<vcl::TMemo>("Memo1");
}
