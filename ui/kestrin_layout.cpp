// The main window as data: every component in tree order with its design properties and
// the handlers of its events. Positions are pixels at 96 dpi inside the parent's client area.
#include "ui/kestrin_layout.h"

// The builder's input. Each object's name is the one the constructor fetches with Get, and each
// On… value is a key of Handlers(). Edit15 and Edit16 share Edit2Change with Edit2. TabSet1's four
// tabs follow Notebook1's four pages in order. Notebook2, Notebook3 and Notebook4 each hold eleven
// pages, one per agent of Edit17 to Edit27. Panel1 and its stand controls are never shown. Edit1
// and Edit6 are read-only, so only code changes them. The // lines are part of the text the
// builder reads.
const char* const kKestrinFormDescription = R"dfm(
object KestrinForm: TKestrinForm
  Caption = 'VORANT - Kestrin'
  BorderStyle = bsDialog
  BorderIcons = [biSystemMenu, biMaximize]
  Position = poScreenCenter
  Scaled = False
  ClientWidth = 994
  ClientHeight = 821
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Color = clWindowText
  OnCreate = FormCreate
  OnShow = FormShow
  OnResize = FormResize
  // The stand navigator: never shown, but its controls carry the current stand.
  object Panel1: TPanel
    Align = alTop
    Height = 32
    Visible = False
    object Label1: TLabel
      Left = 8
      Top = 9
      Caption = 'Porast:'
    end
    object StandBox: TComboBox
      Left = 52
      Top = 5
      Width = 120
      Height = 21
      Style = csDropDownList
      OnClick = StandBoxClick
    end
    object DBNavigator1: TDBNavigator
      Left = 178
      Top = 5
      Width = 96
      Height = 22
      DataSource = StandsDataSource
      VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]
      OnClick = DBNavigator1Click
    end
    object Label20: TLabel
      Left = 284
      Top = 9
      Caption = 'Séria:'
    end
    object DBEdit2: TDBEdit
      Left = 318
      Top = 5
      Width = 40
      Height = 21
      DataSource = StandsDataSource
      DataField = 'series'
    end
    object Label21: TLabel
      Left = 368
      Top = 9
      Caption = 'Trvanie:'
      OnClick = Label21Click
    end
    object DurationEdit: TEdit
      Left = 414
      Top = 5
      Width = 48
      Height = 21
      OnChange = DurationEditChange
    end
    object FilterBox: TCheckBox
      Left = 472
      Top = 7
      Width = 80
      Height = 17
      Caption = 'filtrovať'
      Checked = True
      Enabled = False
      OnClick = FilterBoxClick
    end
  end
  // The map half.
  object Panel2: TPanel
    Align = alLeft
    Width = 500
    Caption = ''
    object Panel8: TPanel
      Align = alTop
      Height = 46
      BevelInner = bvLowered
      object Label8: TLabel
        Left = 10
        Top = 6
        Caption = 'LO:'
        Font.Color = clMaroon
        Font.Height = -12
      end
      object Label19: TLabel
        Left = 10
        Top = 24
        Caption = 'nadmorská výška:'
        Font.Height = -12
      end
    end
    object Panel17: TPanel
      Align = alTop
      Height = 30
      object btnFullExtent: TSpeedButton
        Left = 4
        Top = 3
        Width = 23
        Height = 22
        Hint = 'Zobraziť celú mapu'
        ShowHint = True
        Glyph = 'full_extent'
        OnClick = btnFullExtentClick
      end
      object btnZoom: TSpeedButton
        Left = 31
        Top = 3
        Width = 23
        Height = 22
        Hint = 'Zväčšiť mapu'
        ShowHint = True
        Glyph = 'zoom'
        GroupIndex = 1
        OnClick = btnZoomClick
      end
      object btnDrag: TSpeedButton
        Left = 54
        Top = 3
        Width = 23
        Height = 22
        Hint = 'Presunúť mapu'
        ShowHint = True
        Glyph = 'drag'
        GroupIndex = 1
        OnClick = btnDragClick
      end
      object btnSelect: TSpeedButton
        Left = 77
        Top = 3
        Width = 23
        Height = 22
        Hint = 'Vybrať lesnú oblasť'
        ShowHint = True
        Glyph = 'select'
        GroupIndex = 1
        Down = True
        OnClick = btnSelectClick
      end
      object edCoord: TEdit
        Align = alRight
        Width = 330
        ReadOnly = True
        Enabled = False
        Color = clBtnFace
      end
    end
    object GIS: TGIS_ViewerWnd
      Align = alClient
      Mode = gisSelect
      MouseButton = mbLeft
      RestrictedDrag = True
      Cached = True
      IncrementalPaint = True
      FullPaint = True
      BigExtentMargin = -10
      SelectionWidth = 100
      SelectionTransparency = 100
      InterruptByEsc = True
      AutoCenter = False
      Renderer = GDI32
      OnAfterPaint = GISAfterPaint
      OnMouseDown = GISMouseDown
      OnMouseMove = GISMouseMove
    end
    object Panel7: TPanel
      Align = alBottom
      Height = 236
      BevelOuter = bvLowered
      object Label24: TLabel
        Left = 10
        Top = 12
        Caption = 'Zem. dĺžka:'
        OnClick = Label24Click
      end
      object Edit16: TEdit
        Left = 100
        Top = 8
        Width = 120
        Height = 21
        Color = clCream
        OnChange = Edit2Change
      end
      object Label23: TLabel
        Left = 250
        Top = 12
        Caption = 'Zem. šírka:'
        OnClick = Label23Click
      end
      object Edit15: TEdit
        Left = 340
        Top = 8
        Width = 120
        Height = 21
        Color = clCream
        OnChange = Edit2Change
      end
      object Label2: TLabel
        Left = 10
        Top = 40
        Caption = 'Oblasť lesov:'
        OnClick = Label2Click
      end
      object Edit1: TEdit
        Left = 100
        Top = 36
        Width = 120
        Height = 21
        ReadOnly = True
        OnChange = Edit1Change
      end
      object SpeedButton4: TSpeedButton
        Left = 222
        Top = 36
        Width = 23
        Height = 21
        Caption = '...'
        OnClick = SpeedButton4Click
      end
      object Label3: TLabel
        Left = 10
        Top = 68
        Caption = 'Nadm. výška:'
        OnClick = Label3Click
      end
      object Edit2: TEdit
        Left = 100
        Top = 64
        Width = 120
        Height = 21
        OnChange = Edit2Change
      end
      object Label4: TLabel
        Left = 10
        Top = 96
        Caption = 'Expozícia:'
        OnClick = Label4Click
      end
      object Edit3: TEdit
        Left = 100
        Top = 92
        Width = 120
        Height = 21
        OnChange = Edit3Change
      end
      object Label5: TLabel
        Left = 250
        Top = 96
        Caption = 'Sklon:'
        OnClick = Label5Click
      end
      object Edit4: TEdit
        Left = 340
        Top = 92
        Width = 120
        Height = 21
        OnChange = Edit4Change
      end
      object Label6: TLabel
        Left = 10
        Top = 124
        Caption = 'Rok:'
        OnClick = Label6Click
      end
      object Edit5: TEdit
        Left = 100
        Top = 120
        Width = 120
        Height = 21
        OnChange = Edit5Change
      end
      object Label7: TLabel
        Left = 10
        Top = 152
        Caption = 'Lesný typ:'
        OnClick = Label7Click
      end
      object Edit6: TEdit
        Left = 100
        Top = 148
        Width = 120
        Height = 21
        ReadOnly = True
        OnChange = Edit6Change
      end
      object SpeedButton3: TSpeedButton
        Left = 222
        Top = 148
        Width = 23
        Height = 21
        Caption = '...'
        OnClick = SpeedButton3Click
      end
      object Label9: TLabel
        Left = 10
        Top = 182
        Caption = 'Pôdna vlhkosť:'
      end
      object Label10: TLabel
        Left = 10
        Top = 204
        Caption = 'Zásobenie živinami:'
      end
      // The pick lists lie over the inputs while one is open.
      object ListBox1: TListBox
        Align = alClient
        Visible = False
        OnDblClick = ListBox1DblClick
        OnKeyDown = ListBox1KeyDown
      end
      object ListBox2: TListBox
        Align = alClient
        Visible = False
        OnDblClick = ListBox2DblClick
        OnKeyDown = ListBox2KeyDown
      end
      object Panel10: TPanel
        Align = alBottom
        Height = 30
        BevelInner = bvLowered
        Visible = False
        object SpeedButton6: TSpeedButton
          Left = 6
          Top = 4
          Width = 23
          Height = 22
          Hint = 'Potvrdiť výber'
          ShowHint = True
          Glyph = 'confirm'
          OnClick = SpeedButton6Click
        end
        object SpeedButton5: TSpeedButton
          Left = 32
          Top = 4
          Width = 23
          Height = 22
          Hint = 'Zatvoriť výber'
          ShowHint = True
          Glyph = 'close'
          OnClick = SpeedButton5Click
        end
      end
      object VlhkostListBox: TListBox
        Visible = False
        Items.Strings = (
          'veľmi suchá'
          'suchá'
          'mierne suchá'
          'mierne svieža'
          'svieža'
          'veľmi svieža'
          'vlhká'
          'podmáčaná'
          'veľmi podmáčaná')
      end
      object ZivinyListBox: TListBox
        Visible = False
        Items.Strings = (
          'chudobné'
          'chudobné-stredné'
          'stredné'
          'stredné-bohaté'
          'bohaté')
      end
      object LabelListBox: TListBox
        Visible = False
        Items.Strings = (
          'nadmorská výška:'
          'Pôdna vlhkosť:'
          'Zásobenie živinami:')
      end
      object GrafListBox: TListBox
        Visible = False
        Items.Strings = (
          'Výškový rastový potenciál: hmax=f(t)'
          'vek stromu (t) - roky'
          'výška stromu (hmax) - m'
          'Potenciálny prírastok hrúbky: idmax=f(d1.3)'
          'hrúbka stromu (d1.3) - cm '
          'prírastok hrúbky stromu (idmax) - cm/rok')
      end
    end
    object MessageBox: TListBox
      Visible = False
      Items.Strings = (
        'Chyba pripojenia na ODBC !'
        'Chyba databázovej operácie !'
        'Chceš skutočne odstrániť poslednú sériu ?')
    end
    object SpeciesBox: TListBox
      Visible = False
      Items.Strings = (
        'SM' 'JD' 'BO' 'BK' 'DB' 'SP' 'JO' 'VJ' 'LB' 'SC'
        'DG' 'TS' 'HB' 'JVp' 'JVh' 'JVm' 'JS' 'BT' 'LP' 'AG'
        'BR' 'TP' 'OS' 'VR' 'JL' 'CS' 'JR' 'OR' 'GS' 'PT')
    end
  end
  // The calculation half.
  object Panel3: TPanel
    Align = alClient
    object Panel9: TPanel
      Align = alTop
      Height = 214
      BevelInner = bvLowered
      object Label11: TLabel
        Left = 12
        Top = 10
        Caption = 'N2O koncentrácia [ppb]:'
        OnClick = Label11Click
      end
      object Edit7: TEdit
        Left = 250
        Top = 6
        Width = 110
        Height = 21
        OnChange = Edit7Change
      end
      object Label12: TLabel
        Left = 12
        Top = 35
        Caption = 'CO2 koncentrácia [ppm]:'
        OnClick = Label12Click
      end
      object Edit8: TEdit
        Left = 250
        Top = 31
        Width = 110
        Height = 21
        OnChange = Edit8Change
      end
      object Label13: TLabel
        Left = 12
        Top = 60
        Caption = 'Zásobenosť živinami v pôde [0..1]:'
        OnClick = Label13Click
      end
      object Edit9: TEdit
        Left = 250
        Top = 56
        Width = 110
        Height = 21
        OnChange = Edit9Change
      end
      object Label14: TLabel
        Left = 12
        Top = 85
        Caption = 'Počet dní veg. obdobia [Dni]:'
        OnClick = Label14Click
      end
      object Edit10: TEdit
        Left = 250
        Top = 81
        Width = 110
        Height = 21
        OnChange = Edit10Change
      end
      object Label15: TLabel
        Left = 12
        Top = 110
        Caption = 'Ročná tepl. amplitúda [°C]:'
        OnClick = Label15Click
      end
      object Edit11: TEdit
        Left = 250
        Top = 106
        Width = 110
        Height = 21
        OnChange = Edit11Change
      end
      object Label16: TLabel
        Left = 12
        Top = 135
        Caption = 'Priemerná teplota vo veg. období [°C]:'
        OnClick = Label16Click
      end
      object Edit12: TEdit
        Left = 250
        Top = 131
        Width = 110
        Height = 21
        OnChange = Edit12Change
      end
      object Label17: TLabel
        Left = 12
        Top = 160
        Caption = 'Pôdna vlhkosť [0..1]:'
        OnClick = Label17Click
      end
      object Edit13: TEdit
        Left = 250
        Top = 156
        Width = 110
        Height = 21
        OnChange = Edit13Change
      end
      object Label18: TLabel
        Left = 12
        Top = 185
        Caption = 'Zrážky vo veg. období [mm]:'
        OnClick = Label18Click
      end
      object Edit14: TEdit
        Left = 250
        Top = 181
        Width = 110
        Height = 21
        OnChange = Edit14Change
      end
      object CiniteleBox: TListBox
        Visible = False
        Items.Strings = (
          'drevina' '% mort' 'vek' 'zakm' '% zast' 'bonita' 'hd' 'činiteľ'
          'riziko' 'xV%' 'sV%' 'výskyt' 'vietor' 'sneh' 'námraza' 'podkôrnik'
          'listožravec' 'huby' 'imisie' 'požiar' 'sucho' 'krádež' 'iný')
      end
    end
    object Panel4: TPanel
      Align = alTop
      Height = 92
      BevelInner = bvRaised
      object StringGrid2: TStringGrid
        Align = alTop
        Height = 54
        ColCount = 6
        RowCount = 2
        FixedCols = 0
        FixedRows = 1
        DefaultColWidth = 80
        DefaultRowHeight = 24
        Editing = True
        GradientCells = True
        OnSetEditText = StringGrid2SetEditText
      end
      object Label25: TLabel
        Left = 10
        Top = 66
        Caption = 'Drevina:'
      end
      object ComboBox1: TComboBox
        Left = 60
        Top = 62
        Width = 80
        Height = 21
        Style = csDropDownList
        OnChange = ComboBox1Change
      end
      object Label38: TLabel
        Left = 156
        Top = 66
        Caption = 'Label38'
      end
    end
    object Panel11: TPanel
      Align = alTop
      Height = 26
      BevelOuter = bvNone
      object TabSet1: TTabSet
        Align = alClient
        Font.Name = 'Tahoma'
        Font.Height = -11
        TabPosition = tpTop
        SoftTop = True
        Tabs.Strings = (
          'Ohrozenie'
          'Vystavenie'
          'Zraniteľnosť'
          'Riziko')
        TabIndex = 0
        OnChange = TabSet1Change
      end
    end
    object Notebook1: TNotebook
      Align = alClient
      page 'Hazard'
        object Image1: TImage
          Left = 24
          Top = 12
          Width = 50
          Height = 50
          Hint = 'Vietor'
          ShowHint = True
          Picture = 'agent01'
        end
        object Edit17: TEdit
          Left = 84
          Top = 26
          Width = 120
          Height = 21
          ReadOnly = True
          BevelKind = bkFlat
          Color = clSilver
          OnClick = Edit17Click
        end
        object Image2: TImage
          Left = 24
          Top = 72
          Width = 50
          Height = 50
          Hint = 'Sneh'
          ShowHint = True
          Picture = 'agent02'
        end
        object Edit18: TEdit
          Left = 84
          Top = 86
          Width = 120
          Height = 21
          ReadOnly = True
          OnClick = Edit18Click
        end
        object Image3: TImage
          Left = 24
          Top = 132
          Width = 50
          Height = 50
          Hint = 'Námraza'
          ShowHint = True
          Picture = 'agent03'
        end
        object Edit19: TEdit
          Left = 84
          Top = 146
          Width = 120
          Height = 21
          ReadOnly = True
          OnClick = Edit19Click
        end
        object Image4: TImage
          Left = 24
          Top = 192
          Width = 50
          Height = 50
          Hint = 'Podkôrny a drevokazný hmyz'
          ShowHint = True
          Picture = 'agent04'
        end
        object Edit20: TEdit
          Left = 84
          Top = 206
          Width = 120
          Height = 21
          ReadOnly = True
          OnClick = Edit20Click
        end
        object Image5: TImage
          Left = 24
          Top = 252
          Width = 50
          Height = 50
          Hint = 'Hmyz asimilačných orgánov a iný'
          ShowHint = True
          Picture = 'agent05'
        end
        object Edit21: TEdit
          Left = 84
          Top = 266
          Width = 120
          Height = 21
          ReadOnly = True
          OnClick = Edit21Click
        end
        object Image6: TImage
          Left = 260
          Top = 12
          Width = 50
          Height = 50
          Hint = 'Drevokazné huby'
          ShowHint = True
          Picture = 'agent06'
        end
        object Edit22: TEdit
          Left = 320
          Top = 26
          Width = 120
          Height = 21
          ReadOnly = True
          OnClick = Edit22Click
        end
        object Image7: TImage
          Left = 260
          Top = 72
          Width = 50
          Height = 50
          Hint = 'Imisie'
          ShowHint = True
          Picture = 'agent07'
        end
        object Edit23: TEdit
          Left = 320
          Top = 86
          Width = 120
          Height = 21
          ReadOnly = True
          OnClick = Edit23Click
        end
        object Image8: TImage
          Left = 260
          Top = 132
          Width = 50
          Height = 50
          Hint = 'Požiare'
          ShowHint = True
          Picture = 'agent08'
        end
        object Edit24: TEdit
          Left = 320
          Top = 146
          Width = 120
          Height = 21
          ReadOnly = True
          OnClick = Edit24Click
        end
        object Image9: TImage
          Left = 260
          Top = 192
          Width = 50
          Height = 50
          Hint = 'Extrémne sucho'
          ShowHint = True
          Picture = 'agent09'
        end
        object Edit25: TEdit
          Left = 320
          Top = 206
          Width = 120
          Height = 21
          ReadOnly = True
          OnClick = Edit25Click
        end
        object Image10: TImage
          Left = 260
          Top = 252
          Width = 50
          Height = 50
          Hint = 'Ilegálne ťažby'
          ShowHint = True
          Picture = 'agent10'
        end
        object Edit26: TEdit
          Left = 320
          Top = 266
          Width = 120
          Height = 21
          ReadOnly = True
          OnClick = Edit26Click
        end
        object Image11: TImage
          Left = 260
          Top = 312
          Width = 50
          Height = 50
          Hint = 'Ostatné'
          ShowHint = True
          Picture = 'agent11'
        end
        object Edit27: TEdit
          Left = 320
          Top = 326
          Width = 120
          Height = 21
          OnClick = Edit27Click
        end
        object Panel5: TPanel
          Align = alBottom
          Height = 52
          Color = clSilver
          BevelInner = bvLowered
          object Label31: TLabel
            Left = 14
            Top = 14
            Caption = 'Čo?'
            Font.Name = 'Arial'
            Font.Height = -20
            Font.Color = clNavy
          end
          object Image45: TImage
            Align = alRight
            Width = 48
            Center = True
            Picture = 'what'
          end
        end
      end
      page 'Exposure'
        object Notebook2: TNotebook
          Left = 12
          Top = 10
          Width = 156
          Height = 156
          page '1'
            object Image12: TImage
              Align = alClient
              Center = True
              Picture = 'agent01_large'
            end
          end
          page '2'
            object Image13: TImage
              Align = alClient
              Center = True
              Picture = 'agent02_large'
            end
          end
          page '3'
            object Image14: TImage
              Align = alClient
              Center = True
              Picture = 'agent03_large'
            end
          end
          page '4'
            object Image15: TImage
              Align = alClient
              Center = True
              Picture = 'agent04_large'
            end
          end
          page '5'
            object Image16: TImage
              Align = alClient
              Center = True
              Picture = 'agent05_large'
            end
          end
          page '6'
            object Image17: TImage
              Align = alClient
              Center = True
              Picture = 'agent06_large'
            end
          end
          page '7'
            object Image18: TImage
              Align = alClient
              Center = True
              Picture = 'agent07_large'
            end
          end
          page '8'
            object Image19: TImage
              Align = alClient
              Center = True
              Picture = 'agent08_large'
            end
          end
          page '9'
            object Image20: TImage
              Align = alClient
              Center = True
              Picture = 'agent09_large'
            end
          end
          page '10'
            object Image21: TImage
              Align = alClient
              Center = True
              Picture = 'agent10_large'
            end
          end
          page '11'
            object Image22: TImage
              Align = alClient
              Center = True
              Picture = 'agent11_large'
            end
          end
        end
        object Edit28: TEdit
          Left = 12
          Top = 176
          Width = 156
          Height = 21
          ReadOnly = True
        end
        object ListBox3: TListBox
          Align = alRight
          Width = 300
        end
        object Panel6: TPanel
          Align = alBottom
          Height = 52
          Color = clSilver
          BevelInner = bvLowered
          object Label32: TLabel
            Left = 14
            Top = 14
            Caption = 'Kedy?'
            Font.Name = 'Arial'
            Font.Height = -20
            Font.Color = clNavy
          end
          object Image46: TImage
            Align = alRight
            Width = 48
            Center = True
            Picture = 'when'
          end
        end
      end
      page 'Vulnerability'
        object Notebook4: TNotebook
          Left = 12
          Top = 10
          Width = 156
          Height = 156
          page '1'
            object Image34: TImage
              Align = alClient
              Center = True
              Picture = 'agent01_large'
            end
          end
          page '2'
            object Image35: TImage
              Align = alClient
              Center = True
              Picture = 'agent02_large'
            end
          end
          page '3'
            object Image36: TImage
              Align = alClient
              Center = True
              Picture = 'agent03_large'
            end
          end
          page '4'
            object Image37: TImage
              Align = alClient
              Center = True
              Picture = 'agent04_large'
            end
          end
          page '5'
            object Image38: TImage
              Align = alClient
              Center = True
              Picture = 'agent05_large'
            end
          end
          page '6'
            object Image39: TImage
              Align = alClient
              Center = True
              Picture = 'agent06_large'
            end
          end
          page '7'
            object Image40: TImage
              Align = alClient
              Center = True
              Picture = 'agent07_large'
            end
          end
          page '8'
            object Image41: TImage
              Align = alClient
              Center = True
              Picture = 'agent08_large'
            end
          end
          page '9'
            object Image42: TImage
              Align = alClient
              Center = True
              Picture = 'agent09_large'
            end
          end
          page '10'
            object Image43: TImage
              Align = alClient
              Center = True
              Picture = 'agent10_large'
            end
          end
          page '11'
            object Image44: TImage
              Align = alClient
              Center = True
              Picture = 'agent11_large'
            end
          end
        end
        object Label26: TLabel
          Left = 12
          Top = 180
          Caption = 'Priemer:'
        end
        object Edit29: TEdit
          Left = 12
          Top = 196
          Width = 156
          Height = 21
          ReadOnly = True
        end
        object Label27: TLabel
          Left = 12
          Top = 226
          Caption = 'Smerodajná odchýlka:'
        end
        object Edit30: TEdit
          Left = 12
          Top = 242
          Width = 156
          Height = 21
          ReadOnly = True
        end
        object ListBox4: TListBox
          Align = alRight
          Width = 300
        end
        object Panel12: TPanel
          Align = alBottom
          Height = 52
          Color = clSilver
          BevelInner = bvLowered
          object Label33: TLabel
            Left = 14
            Top = 14
            Caption = 'Koľko?'
            Font.Name = 'Arial'
            Font.Height = -20
            Font.Color = clNavy
          end
          object Image47: TImage
            Align = alRight
            Width = 48
            Center = True
            Picture = 'howmuch'
          end
        end
      end
      page 'Risk'
        object Notebook3: TNotebook
          Left = 12
          Top = 10
          Width = 156
          Height = 156
          page '1'
            object Image23: TImage
              Align = alClient
              Center = True
              Picture = 'agent01_large'
            end
          end
          page '2'
            object Image24: TImage
              Align = alClient
              Center = True
              Picture = 'agent02_large'
            end
          end
          page '3'
            object Image25: TImage
              Align = alClient
              Center = True
              Picture = 'agent03_large'
            end
          end
          page '4'
            object Image26: TImage
              Align = alClient
              Center = True
              Picture = 'agent04_large'
            end
          end
          page '5'
            object Image27: TImage
              Align = alClient
              Center = True
              Picture = 'agent05_large'
            end
          end
          page '6'
            object Image28: TImage
              Align = alClient
              Center = True
              Picture = 'agent06_large'
            end
          end
          page '7'
            object Image29: TImage
              Align = alClient
              Center = True
              Picture = 'agent07_large'
            end
          end
          page '8'
            object Image30: TImage
              Align = alClient
              Center = True
              Picture = 'agent08_large'
            end
          end
          page '9'
            object Image31: TImage
              Align = alClient
              Center = True
              Picture = 'agent09_large'
            end
          end
          page '10'
            object Image32: TImage
              Align = alClient
              Center = True
              Picture = 'agent10_large'
            end
          end
          page '11'
            object Image33: TImage
              Align = alClient
              Center = True
              Picture = 'agent11_large'
            end
          end
        end
        object Label34: TLabel
          Left = 12
          Top = 186
          Caption = 'Čo?'
        end
        object Edit31: TEdit
          Left = 12
          Top = 202
          Width = 90
          Height = 21
          ReadOnly = True
        end
        object Label28: TLabel
          Left = 110
          Top = 202
          Caption = 'x'
          Font.Height = -16
        end
        object Label35: TLabel
          Left = 126
          Top = 186
          Caption = 'Kedy?'
        end
        object Edit32: TEdit
          Left = 126
          Top = 202
          Width = 90
          Height = 21
          ReadOnly = True
        end
        object Label29: TLabel
          Left = 224
          Top = 202
          Caption = 'x'
          Font.Height = -16
        end
        object Label36: TLabel
          Left = 240
          Top = 186
          Caption = 'Koľko?'
        end
        object Edit33: TEdit
          Left = 240
          Top = 202
          Width = 90
          Height = 21
          ReadOnly = True
        end
        object Label30: TLabel
          Left = 338
          Top = 202
          Caption = '='
          Font.Height = -16
        end
        object Label37: TLabel
          Left = 354
          Top = 186
          Caption = 'Spolu'
          Font.Style = [fsBold]
        end
        object Edit34: TEdit
          Left = 354
          Top = 202
          Width = 90
          Height = 21
          ReadOnly = True
          Color = clCream
        end
      end
    end
    object EnviBox: TListBox
      Visible = False
      Items.Strings = (
        'drevina'
        'aktivácia'
        'bonita'
        'A(h)'
        'k(h)'
        'p(h)'
        'c(h)'
        'A(d)'
        'k(d)'
        'p(d)'
        'c(d)'
        'geocentrická bonitácia priama'
        'geocentrická bonitácia nepriama'
        'fytocentrická bonitácia'
        'Nebola prevedená zmena, lebo údaje boli nekorektné!'
        'Ohrozenie'
        'Vystavenie'
        'Zraniteľnosť'
        'Riziko'
        'Údaje pochádzajú z východiskového stavu porastu'
        'Drevina v poraste existuje'
        'Drevina v poraste neexistuje')
    end
  end
  // Components without a window.
  object Database1: TDatabase
    SessionName = 'Default'
  end
  object Database2: TDatabase
    SessionName = 'Default'
    HandleShared = True
    LoginPrompt = False
  end
  object KlimaTable: TTable
  end
  object BonityTable: TTable
  end
  object LOQuery: TQuery
  end
  object LTQuery: TQuery
  end
  object TempQuery: TQuery
  end
  object StandsQuery: TQuery
  end
  object SitesQuery: TQuery
  end
  object LastSeriesQuery: TQuery
  end
  object ParamsQuery: TQuery
  end
  object StandListQuery: TQuery
  end
  object FilterQuery: TQuery
    SQL.Strings = (
      '')
  end
  object UpdateQuery: TQuery
  end
  object StandsDataSource: TDataSource
    DataSet = StandsQuery
  end
  object SaveDialog1: TSaveDialog
    DefaultExt = 'txt'
    Filter = 'Text file|*.txt'
  end
  object OpenDialog1: TOpenDialog
  end
  object Query1: TQuery
  end
  object ImageList1: TImageList
    Bitmap = 'one stored bitmap strip'
  end
end
)dfm";
