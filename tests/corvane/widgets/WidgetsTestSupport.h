// Helpers shared by the widget tests.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Opens the test language file: 0x409 the full fixture, 0x804 one without most texts.
void UseTestLanguage(unsigned long languageId);

// Runs action on the modal widget once the event loop of exec() has shown it (polled from
// that loop, so the test never waits for a fixed time).
inline void OnModal(std::function<void(QWidget*)> action)
{
    QTimer* poll = new QTimer;
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, [poll, action]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll->stop();
        poll->deleteLater();
        action(modal);
    });
    poll->start();
}
