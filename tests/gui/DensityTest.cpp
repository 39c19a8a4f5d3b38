// The window on a screen of two device pixels a logical pixel (run with QT_SCALE_FACTOR=2): the
// pictures of the 2x set, drawn one to one, while places and clicks stay logical.
#include "desktop/Controls.h"
#include "desktop/MainWindow.h"
#include "desktop/PictureDensity.h"
#include "desktop/Resources.h"
#include "tests/gui/DialogGuard.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tessaro;

namespace {

// Pixels only: the ratio a picture carries is not compared.
QImage rgb(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    out.setDevicePixelRatio(1);
    return out;
}

// The 2x picture's part under a logical rectangle.
QImage part2x(const QImage& picture, const QRect& r) {
    return rgb(picture.copy(r.x() * 2, r.y() * 2, r.width() * 2, r.height() * 2));
}

} // namespace

class DensityTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DialogWatchdog> m_watchdog;

    QWidget* key(const char* name) const { return m_window->findChild<QWidget*>(name); }

private slots:
    void init() {
        m_watchdog = std::make_unique<DialogWatchdog>();
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        qputenv("HOME", m_home->path().toUtf8());
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(key("k0"));
        QCOMPARE(m_window->devicePixelRatioF(), 2.0);
    }
    void cleanup() {
        m_window.reset();
        const QStringList unexpected = m_watchdog->unexpected;
        m_watchdog.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected dialog: " + unexpected.join("; ")));
    }

    // Ratios between the sets take the next larger one; beyond the largest, the largest.
    void everyRatioFindsItsSet() {
        const struct {
            qreal ratio, scale;
        } cases[] = {{1, 1}, {1.25, 1.5}, {1.5, 1.5}, {1.75, 2}, {2, 2}, {3, 2}};
        for (const auto& c : cases)
            QCOMPARE(densityFor(c.ratio).scale, c.scale);
    }

    void lcdCellsAreThe2xGlyphs() {
        for (const char* k : {"k1", "k2", "kadd", "k3", "kdy"})
            QTest::mouseClick(key(k), Qt::LeftButton, {}, key(k)->rect().center());
        QCOMPARE(m_window->calculator().screen().lcd, std::string("15"));
        auto* screen = m_window->findChild<LcdWidget*>("screen_font");
        QVERIFY(screen);
        const QImage lcd = screen->picture();
        QCOMPARE(lcd.size(), QSize(722, 118));
        QCOMPARE(rgb(lcd.copy(668, 22, 42, 96)), rgb(resourceImage("D5@2x")));
        QCOMPARE(rgb(lcd.copy(618, 22, 42, 96)), rgb(resourceImage("D1@2x")));
        // What reaches the screen is that picture, pixel for pixel.
        QCOMPARE(rgb(screen->grab().toImage()), rgb(lcd));
    }

    // A key shows the 2x skin released and pressed; the click at its logical centre presses it.
    void keyFacesAreThe2xSkin() {
        QWidget* seven = key("k7");
        const QRect r = seven->geometry();
        const QImage up = resourceJpeg("main_up@2x");
        QCOMPARE(up.size(), QSize(864, 878));
        QCOMPARE(rgb(m_window->grab(r).toImage()), part2x(up, r));
        QTest::mousePress(seven, Qt::LeftButton, {}, seven->rect().center());
        QCOMPARE(rgb(seven->grab().toImage()),
                 part2x(resourceJpeg("main_down@2x"), r.translated(0, -138)));
        QTest::mouseRelease(seven, Qt::LeftButton, {}, seven->rect().center());
        QCOMPARE(m_window->calculator().screen().lcd, std::string("7"));
        QCOMPARE(rgb(seven->grab().toImage()), part2x(up, r));
        // The outline stays in logical pixels.
        QVERIFY(m_window->mask().contains(QPoint(200, 300)));
        QVERIFY(!m_window->mask().contains(QPoint(0, 0)));
        QVERIFY(m_window->mask().boundingRect().right() < 432);
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    DensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DensityTest.moc"
