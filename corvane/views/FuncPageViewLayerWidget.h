// Page layer of the view framework.
#pragma once

#include <QWidget>

// A plain child widget of the parent with no window flags of its own.
class CFuncPageViewLayerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CFuncPageViewLayerWidget(QWidget* parent = nullptr);
};
