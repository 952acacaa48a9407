/*
 * Neither widget paints by itself: a style sheet limited to its own class carries the picture, and
 * each load replaces the whole sheet.
 */
#include "corvane/widgets/StretchImage.h"

StretchImage::StretchImage(const QString& path, QWidget* parent) : QFrame(parent)
{
    load(path);
}

bool StretchImage::load(const QString& path)
{
    setStyleSheet(QString("StretchImage {  border-image:url(%1); }").arg(path));
    return true;
}

AdaptImage::AdaptImage(const QString& path, QWidget* parent) : QFrame(parent)
{
    load(path);
}

void AdaptImage::load(const QString& path)
{
    setStyleSheet(QString("AdaptImage { background: transparent; image:url(%1); }").arg(path));
}
