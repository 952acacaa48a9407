// The texts of the modal box that f opens, which is closed at once. The answer goes with the call:
// when f opens no box, it never fires after the return.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>

template <class F>
QStringList ModalTexts(F f)
{
    QStringList shown;
    QObject call;
    QTimer::singleShot(0, &call, [&] {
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
