// The window at its screen's device pixel ratio: the pictures of that ratio's set, drawn one to
// one, while places and clicks stay logical. Run at QT_SCALE_FACTOR=2 and 1.5, and on two
// offscreen screens of ratios 1 and 2 that the window moves between.
#include "desktop/pictures/PictureDensity.h"
#include "desktop/pictures/Resources.h"
#include "desktop/window/Controls.h"
#include "desktop/window/MainWindow.h"
#include "tests/gui/DialogGuard.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <memory>
#include <optional>

using namespace tessaro;

namespace {

// Pixels only: the ratio a picture carries is not compared.
QImage rgb(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    out.setDevicePixelRatio(1);
    return out;
}

// Device pixels of a logical place at `scale`, rounded as the artwork's generator rounds.
int device(int v, qreal scale) { return static_cast<int>(std::nearbyint(v * scale)); }
QRect device(const QRect& r, qreal scale) {
    return QRect(
        QPoint(device(r.x(), scale), device(r.y(), scale)),
        QPoint(device(r.x() + r.width(), scale) - 1, device(r.y() + r.height(), scale) - 1));
}

// Whether `picture` shows one to one in `image` with its top left corner on a device pixel next
// to the logical point `at`: at 1.5x a half pixel may go either way.
bool drawnAt(const QImage& image, const QImage& picture, QPoint at, qreal scale) {
    const QImage expected = rgb(picture);
    const qreal x = at.x() * scale, y = at.y() * scale;
    for (const qreal dy : {std::floor(y), std::ceil(y)})
        for (const qreal dx : {std::floor(x), std::ceil(x)})
            if (rgb(image.copy(QRect(QPoint(int(dx), int(dy)), expected.size()))) == expected)
                return true;
    return false;
}

// The device point where `picture`, drawn one to one over `without`, gives `with`; the two grabs
// differ only where the picture is drawn.
std::optional<QPoint> placeOf(const QImage& picture, const QImage& with, const QImage& without) {
    QRect changed;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    if (changed.isEmpty()) return std::nullopt;
    QImage drawn = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Qt takes the ratio from an "@2x" file name: here one to one is wanted.
    drawn.setDevicePixelRatio(1);
    for (int y = changed.bottom() - drawn.height() + 1; y <= changed.top(); ++y)
        for (int x = changed.right() - drawn.width() + 1; x <= changed.left(); ++x) {
            QImage candidate = without;
            QPainter(&candidate).drawImage(x, y, drawn);
            if (candidate == with) return QPoint(x, y);
        }
    return std::nullopt;
}

QImage grabbed(QWidget* w) {
    QImage image = w->grab().toImage();
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace

class DensityTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DialogWatchdog> m_watchdog;

    QWidget* key(const char* name) const { return m_window->findChild<QWidget*>(name); }
    PictureDensity density() const { return densityFor(m_window->devicePixelRatioF()); }
    QString ofSet(const QByteArray& name) const {
        return QString::fromLatin1(name) + density().suffix;
    }
    QImage setPicture(const QByteArray& name) const { return resourceImage(ofSet(name)); }
    QImage setJpeg(const QByteArray& name) const { return resourceJpeg(ofSet(name)); }

    void press(std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            QTest::mouseClick(key(k), Qt::LeftButton, {}, key(k)->rect().center());
    }

    // What the window shows, painted as on its screen.
    QImage windowShot() const { return rgb(m_window->grab().toImage()); }

    // The last two digits on the LCD are the set's glyphs, in its picture and on the screen; a
    // key face, released, pressed and released again (pressing 7), is the set's skin; the tray
    // button is the set's.
    void checkSet() {
        const qreal s = density().scale;
        auto* screen = m_window->findChild<LcdWidget*>("screen_font");
        QVERIFY(screen);
        const std::string text = m_window->calculator().screen().lcd;
        QVERIFY(text.size() >= 2);
        const QImage lcd = screen->picture();
        QCOMPARE(lcd.size(), (QSizeF(361, 59) * s).toSize());
        const QImage shot = windowShot();
        for (int k : {0, 1}) {
            const QString glyph = QString("D%1").arg(text[text.size() - 1 - k]);
            const QImage picture = setPicture(glyph.toLatin1());
            const QPoint cell(334 - 25 * k, 11);
            QVERIFY2(drawnAt(lcd, picture, cell, s), qPrintable(glyph + " in the LCD's picture"));
            QVERIFY2(drawnAt(shot, picture, cell + QPoint(34, 43), s),
                     qPrintable(glyph + " on the screen"));
        }

        const QImage up = setJpeg("main_up");
        QCOMPARE(up.size(), QSize(device(432, s), device(439, s)));
        QWidget* seven = key("k7");
        const QRect r = device(seven->geometry(), s);
        QCOMPARE(shot.copy(r), rgb(up.copy(r)));
        QVERIFY(drawnAt(shot, setPicture("Image7"), QPoint(204, 18), s));
        // The pressed face fills what Qt gives the key: at 1.5x a key at an odd place starts on
        // the next whole pixel, and the half pixel before it stays the window's.
        const QRect pressed = r & QRect(seven->pos() * s, seven->size() * s);
        QTest::mousePress(seven, Qt::LeftButton, {}, seven->rect().center());
        QCOMPARE(windowShot().copy(pressed),
                 rgb(setJpeg("main_down").copy(pressed.translated(0, -device(138, s)))));
        QTest::mouseRelease(seven, Qt::LeftButton, {}, seven->rect().center());
        QCOMPARE(windowShot().copy(r), rgb(up.copy(r)));
    }

    // Each item's or button's picture is the set's, drawn one to one where its icon shows.
    template <typename Holder>
    void checkIcons(QWidget* widget, const std::vector<std::pair<Holder*, QString>>& holders) {
        const QImage with = grabbed(widget);
        for (const auto& [holder, picture] : holders) {
            const QIcon icon = holder->icon();
            QPixmap blank(16, 16);
            blank.fill(Qt::transparent);
            holder->setIcon(QIcon(blank));
            const QImage without = grabbed(widget);
            holder->setIcon(icon);
            const auto place = placeOf(setPicture(picture.toLatin1()), with, without);
            QVERIFY2(place,
                     qPrintable(picture + " is not drawn one to one in " + widget->objectName()));
        }
    }

private slots:
    void init() {
        m_watchdog = std::make_unique<DialogWatchdog>();
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        qputenv("HOME", m_home->path().toUtf8());
        m_window = std::make_unique<MainWindow>();
        m_window->move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(20, 20));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(key("k0"));
    }
    void cleanup() { closeAndEndWatch(m_window, m_watchdog); }

    // Ratios between the sets take the next larger one; beyond the largest, the largest.
    void everyRatioFindsItsSet() {
        const struct {
            qreal ratio, scale;
        } cases[] = {{1, 1}, {1.25, 1.5}, {1.5, 1.5}, {1.75, 2}, {2, 2}, {3, 2}};
        for (const auto& c : cases)
            QCOMPARE(densityFor(c.ratio).scale, c.scale);
    }

    void lcdCellsAndKeysAreTheSets() {
        press({"k1", "k2", "kadd", "k3", "kdy"});
        QCOMPARE(m_window->calculator().screen().lcd, std::string("15"));
        checkSet();
        if (QTest::currentTestFailed()) return;
        // The click at the logical centre pressed the key.
        QCOMPARE(m_window->calculator().screen().lcd, std::string("7"));
        // The outline stays in logical pixels.
        QVERIFY(m_window->mask().contains(QPoint(200, 300)));
        QVERIFY(!m_window->mask().contains(QPoint(0, 0)));
        QVERIFY(m_window->mask().boundingRect().right() < 432);
    }

    void menuAndTaxPanelPicturesAreTheSets() {
        QMenu* menu = m_window->popupMenu();
        menu->findChild<QAction*>("N3")->trigger(); // automatic output on: the forms are enabled
        menu->popup(m_window->mapToGlobal(QPoint(200, 70)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        checkIcons<QAction>(menu, {{menu->findChild<QAction*>("N3"), "menu-checked"},
                                   {menu->findChild<QAction*>("N8"), "menu-check"}});
        menu->findChild<QAction*>("N3")->trigger(); // and off again: greyed forms
        menu->update();
        checkIcons<QAction>(menu, {{menu->findChild<QAction*>("N3"), "menu-unchecked"}});
        menu->hide();

        m_window->popupMenu()->findChild<QAction*>("N19")->trigger();
        auto* panel = m_window->findChild<QWidget*>("grsds_panel");
        QTRY_VERIFY(panel && panel->isVisible());
        checkIcons<QPushButton>(panel, {{panel->findChild<QPushButton*>("BitBtn1"), "tax-calc"},
                                        {panel->findChild<QPushButton*>("BitBtn2"), "tax-close"}});
    }

    // On a screen of another ratio the next paint takes that ratio's set; back again, the first.
    void aMoveToAnotherScreenChangesTheSet() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
            QSKIP("needs two screens of different ratios (density_screens_offscreen)");
        QMenu* menu = m_window->popupMenu();
        menu->findChild<QAction*>("N3")->trigger(); // the output forms enabled: not greyed
        press({"k4", "k2"});
        for (QScreen* to : {screens[1], screens[0]}) {
            m_window->move(to->geometry().topLeft() + QPoint(20, 20));
            QTRY_COMPARE(m_window->devicePixelRatioF(), to->devicePixelRatio());
            QTRY_COMPARE(density().scale, densityFor(to->devicePixelRatio()).scale);
            checkSet();
            menu->popup(m_window->mapToGlobal(QPoint(200, 70)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QCOMPARE(menu->devicePixelRatioF(), to->devicePixelRatio());
            checkIcons<QAction>(menu, {{menu->findChild<QAction*>("N3"), "menu-checked"},
                                       {menu->findChild<QAction*>("N8"), "menu-check"}});
            menu->hide();
        }
    }
};

int main(int argc, char** argv) {
    // Run by hand, at 2x; ctest gives each run its own screens.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    }
    QApplication app(argc, argv);
    DensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DensityTest.moc"
