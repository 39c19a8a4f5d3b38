#include "desktop/SettingsPanel.h"

#include "desktop/MainWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tessaro {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct CheckDef {
    const char* name;
    const char* caption;
    bool Settings::*value;
    const char* key;
};

struct RadioDef {
    const char* name;
    const char* caption;
    const char* value;
};

struct RadioGroupDef {
    const char* box;
    const char* title;
    std::string Settings::*value;
    const char* key;
    std::vector<RadioDef> buttons;
};

const CheckDef kDisplayChecks[] = {
    {"CheckBox1", "显示千位分隔符", &Settings::Device_1000, "Device_1000"},
    {"CheckBox2", "窗口总在最前面", &Settings::Device_Windows_Top, "Device_Windows_Top"},
};
const CheckDef kOutputChecks[] = {
    {"CheckBox3", "连同公式一起输出", &Settings::Device_input_bds, "Device_input_bds"},
    {"CheckBox4", "输出时末尾加空格", &Settings::Device_input_space, "Device_input_space"},
    {"CheckBox5", "输出后自动换行", &Settings::Device_input_enter, "Device_input_enter"},
    {"CheckBox6", "复制到系统剪贴板", &Settings::Device_input_clip, "Device_input_clip"},
};
const CheckDef kOtherChecks[] = {
    {"CheckBox7", "计算结果存入剪贴板", &Settings::Device_input_autoclip, "Device_input_autoclip"},
    {"CheckBox10", "科学计算方式", &Settings::Device_Science_calc, "Device_Science_calc"},
    {"CheckBox9", "退出提示", &Settings::Device_ESC_exit, "Device_ESC_exit"},
    {"CheckBox8", "搜索下层软件窗口时忽略置顶的软件窗口", &Settings::Device_find_windows, "Device_find_windows"},
};

const RadioGroupDef kRadioGroups[] = {
    {"GroupBox5", "抓取公式数据设置", &Settings::Device_capture, "Device_capture",
     {{"RadioButton1", "离散数据自动求和", "1"}, {"RadioButton2", "离散数据自动求差", "2"},
      {"RadioButton3", "离散数据自动求积", "3"}, {"RadioButton4", "离散数据自动求商", "4"}}},
    {"GroupBox8", "采用何种方式输出数据到下层软件窗口?", &Settings::Device_output_type, "Device_output_type",
     {{"RadioButton5", "按字符方式输出", "1"}, {"RadioButton7", "整体输出", "2"}}},
    {"GroupBox9", "ESC键处理方式", &Settings::Device_ESC_zero, "Device_ESC_zero",
     {{"RadioButton6", "归零", "1"}, {"RadioButton8", "关闭软件", "0"}}},
    {"GroupBox10", "弹出缩小热键设置", &Settings::Device_HotKey, "Device_HotKey",
     {{"RadioButton9", "Ctrl", "1"}, {"RadioButton10", "Alt", "0"}}},
};

} // namespace

SettingsPanel::SettingsPanel(MainWindow* window, Settings& settings)
    : QFrame(window), m_window(window), m_settings(settings) {
    setObjectName("Panel1");
    setFixedSize(337, 393);
    setCursor(Qt::SizeAllCursor);
    setFrameShape(QFrame::Panel);
    setAutoFillBackground(true);
    setStyleSheet("#Panel1 { background: rgb(192,220,192); } QWidget { font-size: 11px; }"
                  " QCheckBox, QRadioButton, QPushButton, QLineEdit, QSpinBox { }");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 6);
    outer->setSpacing(2);
    auto* frame = new QGroupBox(u8("参数设置"), this);
    frame->setObjectName("GroupBox2");
    auto* inner = new QVBoxLayout(frame);
    inner->setSpacing(1);
    inner->setContentsMargins(4, 2, 4, 2);
    outer->addWidget(frame);

    // Every check box alike: its caption, name and start value, and its key stored on each click.
    auto makeCheck = [this](const CheckDef& d, QWidget* parent) {
        auto* c = new QCheckBox(u8(d.caption), parent);
        c->setObjectName(d.name);
        c->setCursor(Qt::ArrowCursor);
        c->setChecked(m_settings.*d.value);
        connect(c, &QCheckBox::clicked, this, [this, d](bool on) {
            m_settings.*d.value = on;
            if (d.value == &Settings::Device_Windows_Top) m_window->applyStayOnTop(on);
            m_window->saveSetting(d.key, on ? "1" : "0");
        });
        return c;
    };

    auto* display = new QGroupBox(u8("显示设置"), frame);
    display->setObjectName("GroupBox4");
    auto* dl = new QVBoxLayout(display);
    dl->setSpacing(1);
    dl->setContentsMargins(4, 2, 4, 2);
    auto* placesRow = new QHBoxLayout;
    auto* placesLabel = new QLabel(u8("小数位精度设置"), display);
    placesLabel->setObjectName("Label15");
    auto* places = new QSpinBox(display);
    places->setObjectName("UpDown1");
    places->setRange(-1, 15);
    bool ok = false;
    const int stored = QString::fromStdString(m_settings.Device_point).toInt(&ok);
    places->setValue(ok ? std::clamp(stored, -1, 15) : 0);
    QLineEdit* placesText = places->findChild<QLineEdit*>();
    placesText->setObjectName("Edit1");
    // The arrows are the only way to change it; the stored text shows as it was read.
    placesText->setReadOnly(true);
    placesText->setContextMenuPolicy(Qt::NoContextMenu);
    places->setCursor(Qt::ArrowCursor);
    if (!ok) placesText->setText(QString::fromStdString(m_settings.Device_point));
    connect(places, &QSpinBox::valueChanged, this, [this](int v) {
        m_settings.Device_point = std::to_string(v);
        m_window->saveSetting("Device_point", QString::number(v));
    });
    placesRow->addWidget(placesLabel);
    placesRow->addWidget(places);
    placesRow->addStretch();
    dl->addLayout(placesRow);
    for (const CheckDef& d : kDisplayChecks) dl->addWidget(makeCheck(d, display));
    inner->addWidget(display);

    auto* output = new QGroupBox(u8("数据自动输出下层软件窗口设置"), frame);
    output->setObjectName("GroupBox3");
    auto* ol = new QGridLayout(output);
    ol->setSpacing(1);
    ol->setContentsMargins(4, 2, 4, 2);
    int i = 0;
    for (const CheckDef& d : kOutputChecks) {
        ol->addWidget(makeCheck(d, output), i / 2, i % 2);
        ++i;
    }
    inner->addWidget(output);

    for (const RadioGroupDef& g : kRadioGroups) {
        auto* box = new QGroupBox(u8(g.title), frame);
        box->setObjectName(g.box);
        auto* bl = new QHBoxLayout(box);
        bl->setSpacing(4);
        bl->setContentsMargins(4, 2, 4, 2);
        auto* group = new QButtonGroup(box);
        auto* grid = g.buttons.size() > 2 ? new QGridLayout : nullptr;
        int n = 0;
        for (const RadioDef& r : g.buttons) {
            auto* b = new QRadioButton(u8(r.caption), box);
            b->setObjectName(r.name);
            b->setCursor(Qt::ArrowCursor);
            group->addButton(b);
            b->setChecked(m_settings.*g.value == r.value);
            if (grid) grid->addWidget(b, n / 2, n % 2);
            else bl->addWidget(b);
            ++n;
            connect(b, &QRadioButton::clicked, this, [this, g, r] {
                m_settings.*g.value = r.value;
                m_window->saveSetting(g.key, r.value);
            });
        }
        if (grid) bl->addLayout(grid);
        if (g.value == &Settings::Device_HotKey) {
            auto* plus = new QLabel("+", box);
            plus->setObjectName("Label23");
            auto* key = new QLineEdit(QString::fromStdString(m_settings.Device_HotKey_char), box);
            key->setObjectName("Edit3");
            key->setReadOnly(true);
            key->setFixedWidth(40);
            bl->addWidget(plus);
            bl->addWidget(key);
        }
        bl->addStretch();
        inner->addWidget(box);
    }

    auto* other = new QGroupBox(u8("其它设置"), this);
    other->setObjectName("GroupBox6");
    auto* otl = new QGridLayout(other);
    otl->setSpacing(1);
    otl->setContentsMargins(4, 2, 4, 2);
    i = 0;
    for (const CheckDef& d : kOtherChecks) {
        // Three short captions in the first row, the long one below them.
        otl->addWidget(makeCheck(d, other), i < 3 ? 0 : 1, i < 3 ? i : 0, 1, i < 3 ? 1 : 3);
        ++i;
    }
    outer->addWidget(other);
    auto* ok1 = new QPushButton(u8("确 定"), this);
    ok1->setObjectName("Button1");
    ok1->setCursor(Qt::ArrowCursor);
    connect(ok1, &QPushButton::clicked, this, &QWidget::hide);
    outer->addWidget(ok1, 0, Qt::AlignHCenter);
}

void SettingsPanel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        hide();
        return;
    }
    if (e->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragStart = e->position().toPoint();
    }
}

void SettingsPanel::mouseMoveEvent(QMouseEvent* e) {
    if (m_dragging) move(pos() + e->position().toPoint() - m_dragStart);
}

void SettingsPanel::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }

} // namespace tessaro
