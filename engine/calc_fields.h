// The calculation fields of the main window: the only store of the engine's inputs and
// results. The window derives from this, so the engine runs on a headless window as well.
#pragma once

#include "engine/site_data.h"
#include "platform/vcl/components.h"

namespace engine {

struct TCalculationFields : TSiteDatasets {
  // Site inputs: region code, altitude, aspect, slope, year, forest-type code.
  vcl::TEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
             *Edit6 = nullptr;
  // Climate values in the order of the climate shift: N2O, CO2, nutrients, season days,
  // amplitude, temperature, moisture, precipitation.
  vcl::TEdit *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr, *Edit11 = nullptr,
             *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr;
  // Latitude and longitude of the site.
  vcl::TEdit *Edit15 = nullptr, *Edit16 = nullptr;
  // Agent boxes: the hazard share of agent k in Edit(16 + k), the selection in its bevel.
  vcl::TEdit *Edit17 = nullptr, *Edit18 = nullptr, *Edit19 = nullptr, *Edit20 = nullptr, *Edit21 = nullptr,
             *Edit22 = nullptr, *Edit23 = nullptr, *Edit24 = nullptr, *Edit25 = nullptr, *Edit26 = nullptr,
             *Edit27 = nullptr;
  // Results: real risk; real amount and its deviation; hazard share, real risk, real
  // amount and total risk of the selected agent.
  vcl::TEdit *Edit28 = nullptr, *Edit29 = nullptr, *Edit30 = nullptr, *Edit31 = nullptr, *Edit32 = nullptr,
             *Edit33 = nullptr, *Edit34 = nullptr;
  vcl::TEdit* DurationEdit = nullptr;
  vcl::TComboBox* ComboBox1 = nullptr;    // species
  vcl::TStringGrid* StringGrid2 = nullptr;  // stand parameters in row 1
  vcl::TListBox* ListBox3 = nullptr;      // exposure protocol
  vcl::TListBox* ListBox4 = nullptr;      // vulnerability protocol
  vcl::TLabel *Label9 = nullptr, *Label10 = nullptr;

  // Edit1 .. Edit34 by number.
  vcl::TEdit* Edit(int number) const;
  // The box of agent 1..11.
  vcl::TEdit* AgentBox(int agent) const { return Edit(16 + agent); }
};

// Blanks the agent boxes, the result fields and both protocols; the selection stays.
void ErrorMessage(TCalculationFields& w);

}  // namespace engine
