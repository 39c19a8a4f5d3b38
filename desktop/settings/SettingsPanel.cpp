/*
 * Builds the panel's check boxes and radio buttons from tables whose member pointers name the
 * setting each control shows and writes. The constructor reads the start values once from the live
 * settings; from then on data goes the other way, from a control's signal to m_settings.set. The
 * hotkey's key comes in through the event filter instead, and showHotkeyState reports on a label
 * in the same group whether the hotkey works. Mouse presses that no control takes drag the panel
 * or hide it.
 */
#include "desktop/settings/SettingsPanel.h"

#include "desktop/window/KeyboardMap.h"
#include "platform/VirtualKeys.h"
#include "presentation/KeyboardKeys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <QStyle>
#include <QStyleFactory>
#include <span>

namespace tessaro {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct CheckDef {
    const char* name;
    const char* caption;
    // A pointer to member lets one piece of code serve every bool setting: it is read as
    // values().*value and handed to set() on a click.
    bool Settings::*value;
};

struct RadioDef {
    const char* name;
    const char* caption;
    // The exact text that is stored. A button starts checked when the setting equals it character
    // for character, so a stored "01" checks neither "1" nor any other button.
    const char* value;
};

struct RadioGroupDef {
    const char* box;
    const char* title;
    std::string Settings::*value;
    std::vector<RadioDef> buttons;
};

const CheckDef kDisplayChecks[] = {
    {"CheckBox1", "显示千位分隔符", &Settings::Device_1000},
    {"CheckBox2", "窗口总在最前面", &Settings::Device_Windows_Top},
};
const CheckDef kOutputChecks[] = {
    {"CheckBox3", "连同公式一起输出", &Settings::Device_input_bds},
    {"CheckBox4", "输出时末尾加空格", &Settings::Device_input_space},
    {"CheckBox5", "输出后自动换行", &Settings::Device_input_enter},
    {"CheckBox6", "复制到系统剪贴板", &Settings::Device_input_clip},
};
// The order matters: the constructor puts the first three in one row and takes the fourth, by its
// index, for a row of its own.
const CheckDef kOtherChecks[] = {
    {"CheckBox7", "计算结果存入剪贴板", &Settings::Device_input_autoclip},
    {"CheckBox10", "科学计算方式", &Settings::Device_Science_calc},
    {"CheckBox9", "退出提示", &Settings::Device_ESC_exit},
    {"CheckBox8", "搜索下层软件窗口时忽略置顶的软件窗口", &Settings::Device_find_windows},
};

// The groups appear in this order. A group with more than two buttons is laid out two to a row, a
// group of two in a single row.
const RadioGroupDef kRadioGroups[] = {
    {"GroupBox5",
     "抓取公式数据设置",
     &Settings::Device_capture,
     {{"RadioButton1", "离散数据自动求和", "1"},
      {"RadioButton2", "离散数据自动求差", "2"},
      {"RadioButton3", "离散数据自动求积", "3"},
      {"RadioButton4", "离散数据自动求商", "4"}}},
    {"GroupBox8",
     "采用何种方式输出数据到下层软件窗口?",
     &Settings::Device_output_type,
     {{"RadioButton5", "按字符方式输出", "1"}, {"RadioButton7", "整体输出", "2"}}},
    {"GroupBox9",
     "ESC键处理方式",
     &Settings::Device_ESC_zero,
     {{"RadioButton6", "归零", "1"}, {"RadioButton8", "关闭软件", "0"}}},
    {"GroupBox10",
     "弹出缩小热键设置",
     &Settings::Device_HotKey,
     {{"RadioButton9", "Ctrl", "1"}, {"RadioButton10", "Alt", "0"}}},
};

} // namespace

namespace {

// A titled group whose controls sit in a grid, tight enough for the whole panel to fit.
std::pair<QGroupBox*, QGridLayout*> makeGroup(const char* name, const char* title,
                                              QWidget* parent) {
    auto* box = new QGroupBox(u8(title), parent);
    box->setObjectName(name);
    // Qt names a control inside a group box after that box's title, a group box too: each is
    // named for itself.
    box->setAccessibleName(u8(title));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 0, 4, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    return {box, grid};
}

} // namespace

SettingsPanel::SettingsPanel(QWidget* window, LiveSettings& settings)
    : QFrame(window), m_settings(settings), m_drag(this) {
    setObjectName("Panel1");
    setFixedSize(337, 393);
    // Child widgets without a cursor of their own inherit this one, which is why each control sets
    // the arrow again.
    setCursor(Qt::SizeAllCursor);
    setFrameShape(QFrame::Panel);
    // A child widget is otherwise not filled, and the window would show through between the
    // controls.
    setAutoFillBackground(true);
    QPalette money = palette();
    money.setColor(QPalette::Window, QColor(192, 220, 192));
    setPalette(money);
    QFont small = font();
    // A size in pixels, not points, keeps the text in proportion to the fixed panel whatever the
    // font resolution of the desktop.
    small.setPixelSize(12);
    setFont(small);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 4);
    outer->setSpacing(2);
    auto* frame = new QGroupBox(u8("参数设置"), this);
    frame->setObjectName("GroupBox2");
    auto* inner = new QVBoxLayout(frame);
    inner->setSpacing(1);
    inner->setContentsMargins(4, 0, 4, 3);
    outer->addWidget(frame);

    // Every check box alike: its caption, name and start value, and its key stored on each click.
    auto makeCheck = [this](const CheckDef& d, QWidget* parent) {
        auto* c = new QCheckBox(u8(d.caption), parent);
        c->setObjectName(d.name);
        c->setCursor(Qt::ArrowCursor);
        c->setChecked(m_settings.values().*d.value);
        // Setting the box from code does not emit clicked, so the start value is not written back.
        // The definition is captured by copy because the lambda outlives this call.
        connect(c, &QCheckBox::clicked, this, [this, d](bool on) { m_settings.set(d.value, on); });
        return c;
    };
    // Check boxes two to a row unless a row is given.
    auto addChecks = [&](QGridLayout* grid, int firstRow, const auto& defs, QWidget* parent,
                         int columns = 2) {
        int i = 0;
        for (const CheckDef& d : defs) {
            // With two columns from row 0, the fourth box has i = 3 and lands in row 3 / 2 = 1,
            // column 3 % 2 = 1.
            grid->addWidget(makeCheck(d, parent), firstRow + i / columns, i % columns);
            ++i;
        }
    };

    auto [display, dl] = makeGroup("GroupBox4", "显示设置", frame);
    auto* placesLabel = new QLabel(u8("小数位精度设置"), display);
    placesLabel->setObjectName("Label15");
    auto* places = new QSpinBox(display);
    places->setObjectName("UpDown1");
    places->setRange(-1, 15);
    places->setMinimumWidth(56);
    placesLabel->setBuddy(places);
    bool ok = false;
    const int stored = QString::fromStdString(m_settings.values().Device_point).toInt(&ok);
    // A stored "20" shows as 15 and "-4" as -1; text that is no number gives 0 here and is put
    // back as text below.
    places->setValue(ok ? std::clamp(stored, -1, 15) : 0);
    // The spin box keeps its line edit protected, so it is looked up among the children.
    QLineEdit* placesText = places->findChild<QLineEdit*>();
    placesText->setObjectName("Edit1");
    // The arrows are the only way to change it; the stored text shows as it was read.
    placesText->setReadOnly(true);
    placesText->setContextMenuPolicy(Qt::NoContextMenu);
    places->setCursor(Qt::ArrowCursor);
    // Has to follow setValue, which writes its own number into the same field.
    if (!ok) placesText->setText(QString::fromStdString(m_settings.values().Device_point));
    // Connected after the start value is set, so that building the panel does not overwrite what
    // is stored.
    connect(places, &QSpinBox::valueChanged, this,
            [this](int v) { m_settings.set(&Settings::Device_point, std::to_string(v)); });
    auto* placesRow = new QHBoxLayout;
    placesRow->setSpacing(6);
    placesRow->addWidget(placesLabel);
    placesRow->addWidget(places);
    placesRow->addStretch();
    // Spans both columns of the check boxes, which therefore start in row 1.
    dl->addLayout(placesRow, 0, 0, 1, 2);
    addChecks(dl, 1, kDisplayChecks, display);
    inner->addWidget(display);

    auto [output, ol] = makeGroup("GroupBox3", "数据自动输出下层软件窗口设置", frame);
    addChecks(ol, 0, kOutputChecks, output);
    inner->addWidget(output);

    // The two small groups share a row.
    auto* pair = new QHBoxLayout;
    pair->setSpacing(4);
    for (const RadioGroupDef& g : kRadioGroups) {
        auto [box, bl] = makeGroup(g.box, g.title, frame);
        auto* group = new QButtonGroup(box);
        // Four buttons make two rows of two. Two buttons stay in row 0, which leaves the hotkey
        // group room for its key field in that row.
        const int columns = g.buttons.size() > 2 ? 2 : 3;
        int n = 0;
        for (const RadioDef& r : g.buttons) {
            auto* b = new QRadioButton(u8(r.caption), box);
            b->setObjectName(r.name);
            b->setCursor(Qt::ArrowCursor);
            group->addButton(b);
            b->setChecked(m_settings.values().*g.value == r.value);
            bl->addWidget(b, n / columns, n % columns);
            ++n;
            connect(b, &QRadioButton::clicked, this,
                    [this, g, r] { m_settings.set(g.value, r.value); });
        }
        // The group is recognised by the setting it writes, not by its name or title.
        if (g.value == &Settings::Device_HotKey) {
            auto* plus = new QLabel("+", box);
            plus->setObjectName("Label23");
            // The key in force: a stored text that is no number shows as the 49 it stands for.
            auto* key = new QLineEdit(QString::number(hotkeyKeyCode(m_settings.values())), box);
            key->setObjectName("Edit3");
            key->setReadOnly(true);
            key->setFixedWidth(36);
            key->setAccessibleName(u8(g.title));
            key->installEventFilter(this);
            m_hotkeyKey = key;
            // The group's row is full: the report stands on its frame line, right above Edit3.
            m_hotkeyReport = new QLabel(box);
            m_hotkeyReport->setObjectName("HotkeyReport");
            m_hotkeyReport->setAutoFillBackground(true);
            QPalette red = m_hotkeyReport->palette();
            red.setColor(QPalette::WindowText, QColor(200, 0, 0));
            m_hotkeyReport->setPalette(red);
            m_hotkeyReport->hide();
            // The report is in no layout, so it has to be placed again each time the box changes
            // size.
            box->installEventFilter(this);
            // After the two buttons n is 2: the plus sign goes to column 2 and the key field to
            // column 3.
            bl->addWidget(plus, 0, n);
            bl->addWidget(key, 0, n + 1);
        }
        // The column count is one past the last column used, so the stretch falls on an empty
        // column and keeps the controls together at the left.
        bl->setColumnStretch(bl->columnCount(), 1);
        if (g.value == &Settings::Device_ESC_zero || g.value == &Settings::Device_HotKey) {
            pair->addWidget(box);
            // The row is added once, when it holds both boxes. Taking one of the two groups out of
            // the table would leave the other outside the panel's layout.
            if (pair->count() == 2) inner->addLayout(pair);
        } else {
            inner->addWidget(box);
        }
    }

    auto [other, otl] = makeGroup("GroupBox6", "其它设置", this);
    // Three short captions in the first row, the long one below them.
    addChecks(otl, 0, std::span(kOtherChecks).first(3), other, 3);
    otl->addWidget(makeCheck(kOtherChecks[3], other), 1, 0, 1, 3);
    outer->addWidget(other);
    auto* ok1 = new QPushButton(u8("确 定"), this);
    ok1->setObjectName("Button1");
    ok1->setCursor(Qt::ArrowCursor);
    // Closing has nothing to save or undo, as each change was stored when it was made.
    connect(ok1, &QPushButton::clicked, this, &QWidget::hide);
    outer->addWidget(ok1, 0, Qt::AlignHCenter);
    // Group titles on the frame line, as the panel's captions are drawn on most desktops'
    // classic look: the roomier default style needs more height than the panel has.
    if (QStyle* classic = QStyleFactory::create("Windows")) {
        // setStyle does not take ownership; as a child of the panel the style is deleted with it.
        classic->setParent(this);
        setStyle(classic);
        // A style set on a widget does not reach its children, so each gets it here. This has to
        // stay after the last control is made.
        for (QWidget* w : findChildren<QWidget*>())
            w->setStyle(classic);
    }
}

void SettingsPanel::showHotkeyState(platform::HotkeyGrab state) {
    using platform::HotkeyGrab;
    struct Report {
        HotkeyGrab state;
        const char* text;
        const char* hint;
    };
    static const Report kReports[] = {
        {HotkeyGrab::TakenByAnotherProgram, "已占用", "该热键已被其它程序占用，不起作用"},
        {HotkeyGrab::UnknownKey, "无此键", "键盘上没有这个键，热键不起作用"},
        {HotkeyGrab::Failed, "未生效", "热键设置失败，不起作用"},
    };
    for (const Report& r : kReports)
        if (r.state == state) {
            m_hotkeyReport->setText(u8(r.text));
            m_hotkeyReport->setToolTip(u8(r.hint));
            // The label has room for a few characters; assistive tools get the whole sentence
            // instead.
            m_hotkeyReport->setAccessibleName(u8(r.hint));
            // The place is reckoned from the label's width, so the label must first take the size
            // of its new text.
            m_hotkeyReport->adjustSize();
            placeHotkeyReport();
            m_hotkeyReport->show();
            return;
        }
    // A state without an entry in the table has nothing to report, and an earlier report is taken
    // away.
    m_hotkeyReport->hide();
}

// At the right end of the hotkey group's frame line, beside its title.
void SettingsPanel::placeHotkeyReport() {
    const QWidget* box = m_hotkeyReport->parentWidget();
    // In a box 160 wide, a report 40 wide starts at 160 - 40 - 4 = 116.
    m_hotkeyReport->move(box->width() - m_hotkeyReport->width() - 4, 0);
}

bool SettingsPanel::eventFilter(QObject* watched, QEvent* event) {
    // The filter serves both the group box and the key field. The field's filter is installed
    // before the report exists, hence the test for null.
    if (m_hotkeyReport && watched == m_hotkeyReport->parentWidget() &&
        event->type() == QEvent::Resize)
        placeHotkeyReport();
    // The box's resize goes on to the default handling too: the filter watches it but does not
    // consume it.
    if (watched != m_hotkeyKey || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    // Whatever key it is, modifiers too; the keysym says it on X11, the key code elsewhere.
    const auto* e = static_cast<QKeyEvent*>(event);
    // Zero means that a step found no code, and the next one is tried: the keysym, then the
    // keyboard layout if a reader was given, then Qt's own key.
    int code = platform::virtualKeyForKeysym(e->nativeVirtualKey());
    if (!code && m_keyOfCode) code = m_keyOfCode(e->nativeScanCode());
    if (!code) code = virtualKey(e);
    // A key that none of the steps knows leaves both the field and the stored hotkey as they were.
    if (code) {
        m_hotkeyKey->setText(QString::number(code));
        m_settings.set(&Settings::Device_HotKey_char, std::to_string(code));
    }
    // Consumed even without a code, so that Tab, for one, does not move the focus away while a key
    // is being chosen.
    return true;
}

// Labels and plain group boxes ignore mouse presses, which then arrive here, so the panel can be
// dragged by them as well.
void SettingsPanel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        hide();
        return;
    }
    if (e->button() == Qt::LeftButton) m_drag.begin(e->globalPosition().toPoint());
}

// Global positions, because local ones would shift with the panel as it moves under the pointer.
void SettingsPanel::mouseMoveEvent(QMouseEvent* e) { m_drag.moveTo(e->globalPosition().toPoint()); }

void SettingsPanel::mouseReleaseEvent(QMouseEvent*) { m_drag.end(); }

} // namespace tessaro
