#pragma once
// The unit window `Form2`: a borderless window beside the calculator that follows its drags.
#include <QWidget>

namespace tessaro {

class UnitWindow : public QWidget {
    Q_OBJECT
public:
    UnitWindow();
};

} // namespace tessaro
