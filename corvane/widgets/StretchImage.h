// Picture widgets: one skin image stretched over the widget, or fitted into it.
#pragma once

#include <QFrame>
#include <QString>

class StretchImage : public QFrame
{
    Q_OBJECT
public:
    explicit StretchImage(const QString& path = QString(), QWidget* parent = nullptr);
    // Replaces the picture; always true.
    bool load(const QString& path);
};

// Centred, shrunk to fit when larger than the widget, never enlarged, aspect ratio kept.
class AdaptImage : public QFrame
{
    Q_OBJECT
public:
    explicit AdaptImage(const QString& path = QString(), QWidget* parent = nullptr);
    void load(const QString& path);
};
