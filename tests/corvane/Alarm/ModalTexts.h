// The texts of the modal box that f opens, which is closed at once.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>

template <class F>
QStringList ModalTexts(F f)
{
    QStringList shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            for (QLabel* l : box->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    shown << l->text();
            box->close();
        }
    });
    f();
    return shown;
}
