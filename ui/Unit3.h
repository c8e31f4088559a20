#pragma once

#include <QWidget>

#include "forms.h"

// The About window: the product title, the version, and four headed texts read from about.txt.
class TForm3 : public QWidget {
    Q_OBJECT

public:
    TForm3(Edition edition, QWidget* owner);
};
