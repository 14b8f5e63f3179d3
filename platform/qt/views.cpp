#include "platform/qt/views.h"

#include <QApplication>
#include <QBasicTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QTextOption>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/qt/map_canvas.h"
#include "platform/qt/renderer.h"
#include "platform/vcl/gis_viewer.h"

namespace kestrin_qt {

using namespace vcl;

// ---------------------------------------------------------------------------------------
// Shared helpers

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont ToQFont(const TFont& f) {
  static const std::pair<std::string_view, const char*> kFaces[] = {
      {"MS Sans Serif", "Liberation Sans"},  {"Microsoft Sans Serif", "Liberation Sans"},
      {"Tahoma", "Liberation Sans"},         {"Arial", "Liberation Sans"},
      {"Courier", "Liberation Mono"},        {"Courier New", "Liberation Mono"},
      {"Times New Roman", "Liberation Serif"}};
  QString family = ToQString(f.Name);
  for (auto& [from, to] : kFaces)
    if (f.Name == from) family = QString::fromLatin1(to);
  QFont font(family);
  font.setPixelSize(f.Height < 0 ? -f.Height : f.Height > 0 ? f.Height : 11);
  font.setBold(f.Bold);
  return font;
}

QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string ToStd(const QString& text) { return text.toStdString(); }

TShiftState ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

void SetRole(QWidget& w, QPalette::ColorRole role, const QColor& color) {
  const bool text = role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText;
  const QPalette& p = w.palette();
  if (p.color(QPalette::Active, role) == color && p.color(QPalette::Inactive, role) == color &&
      (text || p.color(QPalette::Disabled, role) == color))
    return;
  QPalette changed = p;
  changed.setColor(QPalette::Active, role, color);
  changed.setColor(QPalette::Inactive, role, color);
  if (!text) changed.setColor(QPalette::Disabled, role, color);
  w.setPalette(changed);
}

void SyncGeometry(QWidget& w, const QRect& rect) {
  if (w.geometry() != rect) w.setGeometry(rect);
}

void SyncVisible(QWidget& w, const TControl& c) {
  bool visible = c.Visible;
  if (auto* page = dynamic_cast<const TPage*>(&c))
    if (auto* notebook = dynamic_cast<const TNotebook*>(page->Parent()))
      visible = visible && notebook->ActivePage() == page->Caption();
  if (w.isHidden() == visible) {
    // A control going out of sight takes the keyboard focus with it to the window. Left to
    // Qt, the focus would move on to the next field and select its text, and the next key
    // would overwrite a field the user never chose (a longitude, whose change rewrites the
    // climate fields).
    if (!visible)
      if (QWidget* focus = w.window()->focusWidget(); focus && (focus == &w || w.isAncestorOf(focus)))
        w.window()->setFocus(Qt::OtherFocusReason);
    w.setVisible(visible);
  }
}

bool Covered(const QWidget& w) {
  const QWidget* window = w.window();
  QRegion seen(QRect(w.mapTo(window, QPoint(0, 0)), w.size()));
  for (const QWidget* level = &w; level != window && !seen.isEmpty(); level = level->parentWidget()) {
    const QWidget* parent = level->parentWidget();
    const QPoint origin = parent->mapTo(window, QPoint(0, 0));
    seen &= QRect(origin, parent->size());
    // Later children are drawn over earlier ones.
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(level)) + 1; i < siblings.size(); ++i)
      if (auto* front = qobject_cast<const QWidget*>(siblings[i]); front && !front->isWindow() && front->isVisible())
        seen -= front->geometry().translated(origin);
  }
  return seen.isEmpty();
}

namespace {

void SyncCommon(QWidget& w, const TControl& c, QPalette::ColorRole textRole, const TFont& f, const QFont& qf) {
  SyncVisible(w, c);
  if (w.testAttribute(Qt::WA_ForceDisabled) == c.Enabled) w.setEnabled(c.Enabled);
  if (w.font() != qf) w.setFont(qf);
  SetRole(w, textRole, ToQColor(f.Color));
  const QString tip = c.ShowHint ? ToQString(c.Hint) : QString();
  if (w.toolTip() != tip) w.setToolTip(tip);
}

QRect ModelRect(const TControl& c) { return QRect(c.Left, c.Top, c.Width, c.Height); }

}  // namespace

void SyncControl(QWidget& w, const TControl& c, QPalette::ColorRole textRole) {
  const TFont f = c.Font();
  SyncCommon(w, c, textRole, f, ToQFont(f));
  SyncGeometry(w, ModelRect(c));
}

int LineEditTextWidth(const QLineEdit& w, const QSize& size) {
  QStyleOptionFrame opt;
  opt.initFrom(&w);
  opt.rect = QRect(QPoint(0, 0), size);
  opt.lineWidth = w.hasFrame() ? w.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &w) : 0;
  opt.midLineWidth = 0;
  opt.state |= QStyle::State_Sunken;
  const QMargins margins = w.textMargins();
  // QLineEdit keeps two pixels on either side of its text.
  return w.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &w).width() - margins.left() -
         margins.right() - 2 * 2;
}

bool LineEditShowsWhole(const QLineEdit& w, const QFont& font, const QString& text, const QSize& size) {
  // The edit scrolls once its text, a pixel and the caret no longer fit its line.
  const int used = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1 +
                   w.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &w);
  return used <= LineEditTextWidth(w, size);
}

namespace {

// A disabled field takes neither the focus nor the mouse, so nobody can scroll it: a text
// wider than the field (the map's coordinate line deep in a zoom, or far off the map) is
// shown whole in a smaller size of the field's font rather than cut at its edge.
void SyncEditControl(QLineEdit& w, const TEdit& e) {
  const TFont f = e.Font();
  QFont shown = ToQFont(f);
  const QRect rect = ModelRect(e);
  const QString text = ToQString(e.Text());
  if (!e.Enabled)
    while (shown.pixelSize() > 1 && !LineEditShowsWhole(w, shown, text, rect.size()))
      shown.setPixelSize(shown.pixelSize() - 1);
  SyncCommon(w, e, QPalette::Text, f, shown);
  SyncGeometry(w, rect);
}

}  // namespace

namespace {

// A picture of the window at its natural size; decoded once per process.
QPixmap Picture(const std::string& name) {
  QPixmap pix;
  if (name.empty()) return pix;
  const QString key = QStringLiteral("kestrin:") + ToQString(name);
  if (QPixmapCache::find(key, &pix)) return pix;
  const std::string_view png = PictureBytes(name);
  pix.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<uint>(png.size()), "PNG");
  QPixmapCache::insert(key, pix);
  return pix;
}

// The edges of a classic raised or lowered bevel, width pixels deep; returns the rectangle
// inside it.
QRect DrawBevel(QPainter& p, QRect r, TBevelCut cut, int width) {
  if (cut == bvNone) return r;
  const QColor light(255, 255, 255), dark = ToQColor(clBtnShadow);
  for (int i = 0; i < width; ++i) {
    if (cut != bvSpace) {
      const QColor& topLeft = cut == bvRaised ? light : dark;
      const QColor& bottomRight = cut == bvRaised ? dark : light;
      p.setPen(topLeft);
      p.drawLine(r.left(), r.top(), r.right(), r.top());
      p.drawLine(r.left(), r.top(), r.left(), r.bottom());
      p.setPen(bottomRight);
      p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
      p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    r.adjust(1, 1, -1, -1);
  }
  return r;
}

// A view that turns a left-button release inside it into a click and a double click into
// a double click; the release that ends a double click is no second click.
template <class Base, class Model>
class ClickView : public View<Base, Model> {
 public:
  using View<Base, Model>::View;

 protected:
  void ReleaseToClick(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (std::exchange(afterDouble_, false)) return;
    if (this->rect().contains(e->position().toPoint())) this->r_.Dispatch([this] { this->m_.Click(); });
  }
  void DoubleToDblClick(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    afterDouble_ = true;
    this->r_.Dispatch([this] { this->m_.DblClick(); });
  }

 private:
  bool afterDouble_ = false;
};

// ---------------------------------------------------------------------------------------
// Plain areas: notebooks, their pages and any control without a widget of its own.
class AreaView : public ClickView<QWidget, TControl> {
 public:
  using ClickView::ClickView;
  void Sync() override {
    SyncControl(*this, m_, QPalette::WindowText);
    SetRole(*this, QPalette::Window, ToQColor(m_.Color));
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().color(QPalette::Window)); }
  void mouseReleaseEvent(QMouseEvent* e) override { ReleaseToClick(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { DoubleToDblClick(e); }
};

class PanelView : public ClickView<QWidget, TPanel> {
 public:
  using ClickView::ClickView;
  void Sync() override {
    SyncControl(*this, m_, QPalette::WindowText);
    SetRole(*this, QPalette::Window, ToQColor(m_.Color));
    const QString caption = ToQString(m_.Caption);
    const int bevels = m_.BevelOuter | m_.BevelInner << 4 | m_.BevelWidth << 8;
    if (caption != caption_ || bevels != bevels_) {
      caption_ = caption;
      bevels_ = bevels;
      update();
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    QRect r = DrawBevel(p, rect(), m_.BevelOuter, m_.BevelWidth);
    r = DrawBevel(p, r, m_.BevelInner, m_.BevelWidth);
    if (!caption_.isEmpty()) {
      p.setPen(palette().color(QPalette::WindowText));
      p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override { ReleaseToClick(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { DoubleToDblClick(e); }

 private:
  QString caption_;
  int bevels_ = -1;
};

// A label sizes itself to its text, as the window's labels do.
class LabelView : public ClickView<QWidget, TLabel> {
 public:
  using ClickView::ClickView;
  void Sync() override {
    const TFont f = m_.Font();
    const QFont qf = ToQFont(f);
    SyncCommon(*this, m_, QPalette::WindowText, f, qf);
    SetRole(*this, QPalette::Window, ToQColor(m_.Color));
    const QString caption = ToQString(m_.Caption);
    if (caption != caption_ || m_.Transparent != transparent_) {
      caption_ = caption;
      transparent_ = m_.Transparent;
      update();
    }
    QRect r = ModelRect(m_);
    if (m_.Align == alNone) {
      const QFontMetrics fm(qf);
      r.setSize(QSize(fm.horizontalAdvance(caption_), fm.height()));
    }
    SyncGeometry(*this, r);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!transparent_) p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
  }
  void mouseReleaseEvent(QMouseEvent* e) override { ReleaseToClick(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { DoubleToDblClick(e); }

 private:
  QString caption_;
  bool transparent_ = true;
};

// Every user edit is a text assignment at once, one keystroke at a time; a text written by
// the program is shown without being taken for an edit (setText does not emit textEdited).
class EditView : public ClickView<QLineEdit, TEdit> {
 public:
  EditView(TEdit& model, FormRenderer& renderer, QWidget* parent) : ClickView(model, renderer, parent) {
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
      const QString typed = edited;  // the argument may be the line's own text, which the sync replaces
      r_.Dispatch([&] { m_.SetText(ToStd(typed)); });
      // The field's handler replaced what was just typed (a range correction): the caret
      // goes to the end of the new text, so that the next keys follow it. Left where it was,
      // it would stand in front of a "0" put into an emptied field, and typing 450 there
      // would give 4500.
      if (text() != typed) end(false);
    });
  }
  void Sync() override {
    SyncEditControl(*this, m_);
    SetRole(*this, QPalette::Base, ToQColor(m_.Color));
    if (isReadOnly() != m_.ReadOnly) setReadOnly(m_.ReadOnly);
    const bool flat = m_.BevelKind == bkFlat;
    if (flat != flat_) {
      flat_ = flat;
      update();
    }
    const QString shown = ToQString(m_.Text());
    if (text() != shown) {
      const int caret = cursorPosition();
      setText(shown);
      setCursorPosition(std::min<int>(caret, static_cast<int>(shown.size())));
    }
  }

 protected:
  // The flat bevel marks a field (the selected agent's box): a dark line around it.
  void paintEvent(QPaintEvent* e) override {
    QLineEdit::paintEvent(e);
    if (!flat_) return;
    QPainter p(this);
    p.setPen(ToQColor(clWindowText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLineEdit::mouseReleaseEvent(e);
    ReleaseToClick(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QLineEdit::mouseDoubleClickEvent(e);
    DoubleToDblClick(e);
  }

 private:
  bool flat_ = false;
};

class MemoView : public View<QPlainTextEdit, TMemo> {
 public:
  MemoView(TMemo& model, FormRenderer& renderer, QWidget* parent) : View(model, renderer, parent) {
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
      r_.Dispatch([this] {
        std::vector<std::string> lines;
        for (const QString& line : toPlainText().split(QLatin1Char('\n'))) lines.push_back(ToStd(line));
        m_.Lines = std::move(lines);
      });
    });
  }
  void Sync() override {
    SyncControl(*this, m_, QPalette::Text);
    SetRole(*this, QPalette::Base, ToQColor(m_.Color));
    if (isReadOnly() != m_.ReadOnly) setReadOnly(m_.ReadOnly);
    SyncScrollBars();
    const Qt::Alignment align = m_.Alignment == taCenter         ? Qt::AlignHCenter
                                : m_.Alignment == taRightJustify ? Qt::AlignRight
                                                                 : Qt::AlignLeft;
    if (document()->defaultTextOption().alignment() != align) {
      QTextOption option = document()->defaultTextOption();
      option.setAlignment(align);
      document()->setDefaultTextOption(option);
    }
    QStringList lines;
    for (auto& line : m_.Lines) lines << ToQString(line);
    const QString text = lines.join(QLatin1Char('\n'));
    if (toPlainText() != text) {
      const QSignalBlocker quiet(this);
      setPlainText(text);
    }
  }

 private:
  // A memo's scroll bars are there for good or not at all, as its style says.
  void SyncScrollBars() {
    const bool vertical = m_.ScrollBars == ssVertical || m_.ScrollBars == ssBoth;
    const bool horizontal = m_.ScrollBars == ssHorizontal || m_.ScrollBars == ssBoth;
    const Qt::ScrollBarPolicy v = vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    const Qt::ScrollBarPolicy h = horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != v) setVerticalScrollBarPolicy(v);
    if (horizontalScrollBarPolicy() != h) setHorizontalScrollBarPolicy(h);
  }
};

// The virtual-key code of a key as the list's key handler reads it; 0 for keys it has none for.
uint16_t VirtualKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
  }
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return static_cast<uint16_t>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<uint16_t>(112 + key - Qt::Key_F1);
  return 0;
}

// Fills a list widget's items from texts, touching only the items that differ.
template <class TextAt, class SetTextAt, class RemoveLast, class Add>
void SyncItems(const std::vector<std::string>& items, int count, TextAt textAt, SetTextAt setTextAt,
               RemoveLast removeLast, Add add) {
  for (int i = count; i > static_cast<int>(items.size()); --i) removeLast();
  for (size_t i = 0; i < items.size(); ++i) {
    const QString t = ToQString(items[i]);
    if (static_cast<int>(i) < count) {
      if (textAt(static_cast<int>(i)) != t) setTextAt(static_cast<int>(i), t);
    } else {
      add(t);
    }
  }
}

int IndexIn(int index, size_t size) { return index >= 0 && index < static_cast<int>(size) ? index : -1; }

class ListView : public ClickView<QListWidget, TListBox> {
 public:
  ListView(TListBox& model, FormRenderer& renderer, QWidget* parent) : ClickView(model, renderer, parent) {
    // Every line whole: a line longer than the box is read with a horizontal scroll bar,
    // which shows only while a line needs it. Items of uniform size would size the list's
    // width after its first line alone.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  }
  void Sync() override {
    SyncControl(*this, m_, QPalette::Text);
    SetRole(*this, QPalette::Base, ToQColor(m_.Color));
    const QSignalBlocker quiet(this);
    SyncItems(
        m_.Items, count(), [this](int i) { return item(i)->text(); }, [this](int i, const QString& t) { item(i)->setText(t); },
        [this] { delete takeItem(count() - 1); }, [this](const QString& t) { addItem(t); });
    const int index = IndexIn(m_.ItemIndex, m_.Items.size());
    if (currentRow() != index || SelectedRow() != index)
      setCurrentRow(index, index < 0 ? QItemSelectionModel::Clear : QItemSelectionModel::ClearAndSelect);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    QListWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) r_.Dispatch([this] { m_.ItemIndex = SelectedRow(); });
    ReleaseToClick(e);
  }
  // The double click selects the item under the mouse first, then runs the handler.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QListWidget::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) r_.Dispatch([this] { m_.ItemIndex = SelectedRow(); });
    DoubleToDblClick(e);
  }
  // Every key goes to the handler first. Enter and Esc are the handler's alone; any other
  // key that the handler leaves moves in the list as usual.
  void keyPressEvent(QKeyEvent* e) override {
    const uint16_t vk = VirtualKey(e->key());
    if (vk != 0) {
      uint16_t key = vk;
      r_.Dispatch([&] { m_.KeyDown(key, ShiftState(e->modifiers(), Qt::NoButton)); });
      if (key == 0 || vk == 13 || vk == 27 || isHidden()) return;
    }
    QListWidget::keyPressEvent(e);
    r_.Dispatch([this] { m_.ItemIndex = SelectedRow(); });
  }
  // The list holds one selected item or none, and what it shows is what the model holds: a
  // click or a key on the selected item keeps it selected, Ctrl held or not, as a list that
  // allows one selection does. A list showing no selection would still confirm the item the
  // model kept.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* e) const override {
    QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, e);
    if (command & QItemSelectionModel::Deselect)
      command = (command & ~QItemSelectionModel::SelectionFlags(QItemSelectionModel::Deselect)) |
                QItemSelectionModel::ClearAndSelect;
    return command;
  }

 private:
  int SelectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
  }
};

// A drop-down list: only the user's pick (activated) is a change; an index set by the
// program runs nothing.
class ComboView : public View<QComboBox, TComboBox> {
 public:
  ComboView(TComboBox& model, FormRenderer& renderer, QWidget* parent) : View(model, renderer, parent) {
    QObject::connect(this, &QComboBox::activated, this, [this](int index) {
      r_.Dispatch([&] {
        m_.Pick(index);
        m_.Click();
      });
    });
  }
  void Sync() override {
    SyncControl(*this, m_, QPalette::Text);
    SetRole(*this, QPalette::Base, ToQColor(m_.Color));
    SetRole(*this, QPalette::Button, ToQColor(m_.Color));
    const QSignalBlocker quiet(this);
    SyncItems(
        m_.Items, count(), [this](int i) { return itemText(i); }, [this](int i, const QString& t) { setItemText(i, t); },
        [this] { removeItem(count() - 1); }, [this](const QString& t) { addItem(t); });
    const int index = IndexIn(m_.ItemIndex, m_.Items.size());
    if (currentIndex() != index) setCurrentIndex(index);
  }
};

// Check boxes and speed buttons never change their own state: the click goes to the model,
// which decides, and the next Sync shows its decision.
class CheckView : public View<QCheckBox, TCheckBox> {
 public:
  CheckView(TCheckBox& model, FormRenderer& renderer, QWidget* parent) : View(model, renderer, parent) {
    QObject::connect(this, &QCheckBox::clicked, this, [this] { r_.Dispatch([this] { m_.Click(); }); });
  }
  void Sync() override {
    SyncControl(*this, m_, QPalette::WindowText);
    const QString caption = ToQString(m_.Caption);
    if (text() != caption) setText(caption);
    if (isChecked() != m_.Checked) setChecked(m_.Checked);
  }

 protected:
  void nextCheckState() override {}
};

class SpeedButtonView : public View<QToolButton, TSpeedButton> {
 public:
  SpeedButtonView(TSpeedButton& model, FormRenderer& renderer, QWidget* parent) : View(model, renderer, parent) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(this, &QToolButton::clicked, this, [this] { r_.Dispatch([this] { m_.Click(); }); });
  }
  void Sync() override {
    SyncControl(*this, m_, QPalette::ButtonText);
    if (autoRaise() != m_.Flat) setAutoRaise(m_.Flat);
    const QString caption = ToQString(m_.Caption);
    if (text() != caption) setText(caption);
    if (glyph_ != m_.Glyph) {
      glyph_ = m_.Glyph;
      const QPixmap pix = Picture(glyph_);
      setIcon(pix.isNull() ? QIcon() : QIcon(pix));
      if (!pix.isNull()) setIconSize(pix.size());
    }
    const Qt::ToolButtonStyle style = glyph_.empty()       ? Qt::ToolButtonTextOnly
                                      : m_.Caption.empty() ? Qt::ToolButtonIconOnly
                                                           : Qt::ToolButtonTextBesideIcon;
    if (toolButtonStyle() != style) setToolButtonStyle(style);
    if (isChecked() != m_.Down) setChecked(m_.Down);
  }

 protected:
  void nextCheckState() override {}

 private:
  std::string glyph_;
};

class ButtonView : public View<QPushButton, TBitBtn> {
 public:
  ButtonView(TBitBtn& model, FormRenderer& renderer, QWidget* parent) : View(model, renderer, parent) {
    QObject::connect(this, &QPushButton::clicked, this, [this] { r_.Dispatch([this] { m_.Click(); }); });
  }
  void Sync() override {
    SyncControl(*this, m_, QPalette::ButtonText);
    const QString caption = ToQString(m_.Caption);
    if (text() != caption) setText(caption);
    // A standard kind brings its glyph: the desktop's own for an OK button.
    if (kind_ != m_.Kind) {
      kind_ = m_.Kind;
      setIcon(kind_ == bkOK ? style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, this) : QIcon());
    }
  }

 private:
  std::optional<TBitBtnKind> kind_;
};

// ---------------------------------------------------------------------------------------
// The string grid. Cells commit one keystroke at a time: the cell editor's textEdited
// stores the text in the cell and runs OnSetEditText. Closing the editor commits nothing
// more, since the model already holds every keystroke.
class GridView;

class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(GridView& grid);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  GridView& grid_;
};

class GridView : public View<QTableWidget, TStringGrid> {
 public:
  GridView(TStringGrid& model, FormRenderer& renderer, QWidget* parent) : View(model, renderer, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // A click on the selected cell opens its editor through the view's own delay (below),
    // not Qt's, which drops the keys typed while it waits.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setItemDelegate(new GridDelegate(*this));
  }

  void Sync() override {
    SyncControl(*this, m_, QPalette::Text);
    SetRole(*this, QPalette::Base, ToQColor(m_.Color));
    if (rowCount() != m_.RowCount()) setRowCount(m_.RowCount());
    if (columnCount() != m_.ColCount()) setColumnCount(m_.ColCount());
    if (horizontalHeader()->defaultSectionSize() != m_.DefaultColWidth)
      horizontalHeader()->setDefaultSectionSize(m_.DefaultColWidth);
    if (verticalHeader()->defaultSectionSize() != m_.DefaultRowHeight)
      verticalHeader()->setDefaultSectionSize(m_.DefaultRowHeight);
    for (int r = 0; r < m_.RowCount(); ++r) {
      for (int c = 0; c < m_.ColCount(); ++c) {
        const bool fixed = r < m_.FixedRows || c < m_.FixedCols;
        const Qt::ItemFlags flags = fixed ? Qt::ItemIsEnabled
                                          : Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                                                (m_.Editing ? Qt::ItemIsEditable : Qt::ItemFlags());
        const QString text = ToQString(m_.Cells(c, r));
        QTableWidgetItem* it = item(r, c);
        if (!it) {
          it = new QTableWidgetItem(text);
          it->setFlags(flags);
          setItem(r, c, it);
          continue;
        }
        if (it->flags() != flags) it->setFlags(flags);
        if (it->text() != text) it->setText(text);
      }
    }
    if (!currentIndex().isValid() && m_.RowCount() > m_.FixedRows && m_.ColCount() > m_.FixedCols)
      setCurrentCell(m_.FixedRows, m_.FixedCols);
  }

  void CellEdited(int col, int row, const QString& text) {
    r_.Dispatch([&] { m_.EditCell(col, row, ToStd(text)); });
  }

 protected:
  // A click on the cell that is already selected opens its editor once the double-click
  // time has passed without a second click (a double click opens it at once). A key typed
  // in the meantime opens the editor at once and goes into it: the user who clicks the
  // current cell and types 120 straight away gets 120, not the old text.
  void mousePressEvent(QMouseEvent* e) override {
    delayedEdit_.stop();
    const QModelIndex at = indexAt(e->position().toPoint());
    pressedSelected_ = at.isValid() && state() != EditingState && selectionModel()->isSelected(at) ? at : QModelIndex();
    QTableWidget::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QTableWidget::mouseReleaseEvent(e);
    const QModelIndex at = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && at.isValid() && std::exchange(pressedSelected_, QModelIndex()) == at &&
        at == currentIndex() && state() != EditingState)
      delayedEdit_.start(QApplication::doubleClickInterval(), this);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    delayedEdit_.stop();
    pressedSelected_ = QModelIndex();
    QTableWidget::mouseDoubleClickEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    delayedEdit_.stop();
    QTableWidget::keyPressEvent(e);
  }
  void timerEvent(QTimerEvent* e) override {
    if (e->timerId() != delayedEdit_.timerId()) return QTableWidget::timerEvent(e);
    delayedEdit_.stop();
    const QModelIndex current = currentIndex();
    if (state() != EditingState && current.isValid() && (current.flags() & Qt::ItemIsEditable)) edit(current);
  }
  void focusOutEvent(QFocusEvent* e) override {
    delayedEdit_.stop();
    QTableWidget::focusOutEvent(e);
  }

 private:
  QBasicTimer delayedEdit_;
  QPersistentModelIndex pressedSelected_;
};

GridDelegate::GridDelegate(GridView& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  const int col = index.column(), row = index.row();
  QObject::connect(editor, &QLineEdit::textEdited, editor,
                   [this, col, row](const QString& text) { grid_.CellEdited(col, row, text); });
  return editor;
}

// The editor shows the cell's text; a text it already shows is left alone, so the caret stays.
void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = static_cast<QLineEdit*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  if (line->text() == text) return;
  const int caret = line->cursorPosition();
  line->setText(text);
  line->setCursorPosition(std::min<int>(caret, static_cast<int>(text.size())));
}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const TStringGrid& g = grid_.model();
  const bool fixed = index.row() < g.FixedRows || index.column() < g.FixedCols;
  const QRect r = option.rect;
  p->save();
  if (fixed) {
    p->fillRect(r, ToQColor(clBtnFace));
    DrawBevel(*p, r, bvRaised, 1);
  } else if (g.GradientCells) {
    // A cream gradient from the top of the cell to a warmer cream at its foot.
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, ToQColor(clCream));
    gradient.setColorAt(1, QColor(0xF2, 0xE4, 0xC2));
    p->fillRect(r, gradient);
  } else {
    p->fillRect(r, ToQColor(g.Color));
  }
  if (!fixed && (option.state & QStyle::State_HasFocus)) {
    p->setPen(QPen(ToQColor(clWindowText), 1, Qt::DotLine));
    p->drawRect(r.adjusted(1, 1, -2, -2));
  }
  p->setFont(option.font);
  p->setPen(option.palette.color(QPalette::Text));
  p->drawText(r.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
              index.data(Qt::DisplayRole).toString());
  p->restore();
}

// ---------------------------------------------------------------------------------------
// A row of tabs. A click asks the model (whose OnChange may refuse); the bar never moves
// on its own, so the wheel and the keys are not its business.
class TabSetView : public View<QTabBar, TTabSet> {
 public:
  TabSetView(TTabSet& model, FormRenderer& renderer, QWidget* parent) : View(model, renderer, parent) {
    setDrawBase(true);
    setExpanding(false);
    setFocusPolicy(Qt::NoFocus);
    setUsesScrollButtons(true);
  }
  void Sync() override {
    SyncControl(*this, m_, QPalette::WindowText);
    const QSignalBlocker quiet(this);
    const QTabBar::Shape shape = m_.TabsOnTop ? QTabBar::RoundedNorth : QTabBar::RoundedSouth;
    if (this->shape() != shape) setShape(shape);
    SyncItems(
        m_.Tabs, count(), [this](int i) { return tabText(i); }, [this](int i, const QString& t) { setTabText(i, t); },
        [this] { removeTab(count() - 1); }, [this](const QString& t) { addTab(t); });
    const int index = IndexIn(m_.TabIndex, m_.Tabs.size());
    if (index >= 0 && currentIndex() != index) setCurrentIndex(index);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const int tab = tabAt(e->position().toPoint());
    if (tab >= 0) r_.Dispatch([&] { m_.ClickTab(tab); });
  }
  void mouseReleaseEvent(QMouseEvent*) override {}
  void wheelEvent(QWheelEvent*) override {}
};

// ---------------------------------------------------------------------------------------
class ImageView : public ClickView<QWidget, TImage> {
 public:
  using ClickView::ClickView;
  void Sync() override {
    SyncControl(*this, m_, QPalette::WindowText);
    SetRole(*this, QPalette::Window, ToQColor(m_.Color));
    if (shown_ != m_.Picture || center_ != m_.Center || transparent_ != m_.Transparent) {
      shown_ = m_.Picture;
      center_ = m_.Center;
      transparent_ = m_.Transparent;
      update();
    }
  }

 protected:
  // Drawn at its natural size over what lies beneath, centred when the image says so.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!transparent_) p.fillRect(rect(), palette().color(QPalette::Window));
    const QPixmap pix = Picture(shown_);
    if (pix.isNull()) return;
    const QPoint at = center_ ? QPoint((width() - pix.width()) / 2, (height() - pix.height()) / 2) : QPoint(0, 0);
    p.drawPixmap(at, pix);
  }
  void mouseReleaseEvent(QMouseEvent* e) override { ReleaseToClick(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { DoubleToDblClick(e); }

 private:
  std::string shown_;
  bool center_ = false, transparent_ = true;
};

class StatusBarView : public View<QWidget, TStatusBar> {
 public:
  using View::View;
  void Sync() override {
    SyncControl(*this, m_, QPalette::WindowText);
    SetRole(*this, QPalette::Window, ToQColor(m_.Color));
    QStringList parts;
    if (!m_.SimpleText.empty()) parts << ToQString(m_.SimpleText);
    for (auto& panel : m_.Panels) parts << ToQString(panel);
    const QString text = parts.join(QStringLiteral("   "));
    if (text != text_) {
      text_ = text;
      update();
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QRect inner = DrawBevel(p, rect(), bvLowered, 1);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(inner.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
  }

 private:
  QString text_;
};

// The navigator's buttons side by side; each click is the model's navigation.
class NavigatorView : public View<QWidget, TDBNavigator> {
 public:
  NavigatorView(TDBNavigator& model, FormRenderer& renderer, QWidget* parent) : View(model, renderer, parent) {
    static const char* const kSigns[] = {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✗", "↻"};
    for (TNavigateBtn b : m_.VisibleButtons) {
      auto* button = new QToolButton(this);
      button->setText(QString::fromUtf8(kSigns[b]));
      button->setFocusPolicy(Qt::NoFocus);
      QObject::connect(button, &QToolButton::clicked, this, [this, b] { r_.Dispatch([&] { m_.ClickButton(b); }); });
      buttons_.push_back(button);
    }
  }
  void Sync() override {
    SyncControl(*this, m_, QPalette::ButtonText);
    const int n = static_cast<int>(buttons_.size());
    for (int i = 0; i < n; ++i) {
      const int left = width() * i / n, right = width() * (i + 1) / n;
      SyncGeometry(*buttons_[i], QRect(left, 0, right - left, height()));
    }
  }

 private:
  std::vector<QToolButton*> buttons_;
};

}  // namespace

ModelView* MakeView(TControl& c, FormRenderer& r, QWidget* parent) {
  if (auto* x = dynamic_cast<TGIS_ViewerWnd*>(&c)) return MakeMapCanvas(*x, r, parent);
  if (auto* x = dynamic_cast<TPanel*>(&c)) return new PanelView(*x, r, parent);
  if (auto* x = dynamic_cast<TLabel*>(&c)) return new LabelView(*x, r, parent);
  if (auto* x = dynamic_cast<TEdit*>(&c)) return new EditView(*x, r, parent);
  if (auto* x = dynamic_cast<TMemo*>(&c)) return new MemoView(*x, r, parent);
  if (auto* x = dynamic_cast<TListBox*>(&c)) return new ListView(*x, r, parent);
  if (auto* x = dynamic_cast<TComboBox*>(&c)) return new ComboView(*x, r, parent);
  if (auto* x = dynamic_cast<TCheckBox*>(&c)) return new CheckView(*x, r, parent);
  if (auto* x = dynamic_cast<TSpeedButton*>(&c)) return new SpeedButtonView(*x, r, parent);
  if (auto* x = dynamic_cast<TBitBtn*>(&c)) return new ButtonView(*x, r, parent);
  if (auto* x = dynamic_cast<TStringGrid*>(&c)) return new GridView(*x, r, parent);
  if (auto* x = dynamic_cast<TTabSet*>(&c)) return new TabSetView(*x, r, parent);
  if (auto* x = dynamic_cast<TImage*>(&c)) return new ImageView(*x, r, parent);
  if (auto* x = dynamic_cast<TStatusBar*>(&c)) return new StatusBarView(*x, r, parent);
  if (auto* x = dynamic_cast<TDBNavigator*>(&c)) return new NavigatorView(*x, r, parent);
  return new AreaView(c, r, parent);  // notebooks, pages
}

}  // namespace kestrin_qt
