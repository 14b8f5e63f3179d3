// The about box: the program's credits, shown once at start over the main window.
#pragma once

#include "platform/vcl/components.h"

class TDemoForm : public vcl::TForm {
 public:
  TDemoForm();
  std::string ClassName() const override { return "TDemoForm"; }

  vcl::TPanel* Panel1;
  vcl::TBitBtn* BitBtn1;
  vcl::TMemo* Memo1;
};

extern TDemoForm* DemoForm;
