#pragma once
// The pictures, glyphs and clips compiled into the program, found by name without regard to
// case ("main_up" finds skin/MAIN_UP.jpg).
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace tessaro {

QByteArray resourceData(const QString& name);
QImage resourceImage(const QString& name);
// The size of a picture, read from its header: nothing is decoded.
QSize resourceImageSize(const QString& name);
// JPEG pictures go through libjpeg; a picture that does not decode gives a null image.
QImage resourceJpeg(const QString& name);

} // namespace tessaro
