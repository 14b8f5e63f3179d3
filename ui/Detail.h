// The detail window: a read-only viewer of a text file.
#pragma once

#include "platform/vcl/components.h"

class TDetailForm : public vcl::TForm {
 public:
  TDetailForm();
  std::string ClassName() const override { return "TDetailForm"; }

  vcl::TMemo* Memo1;
};

extern TDetailForm* DetailForm;
