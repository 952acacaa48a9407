#pragma once

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"

#include <QApplication>
#include <QTimer>

#include <vector>

// Answers every modal message box as it appears (answers in order, then the last one again, or
// rejects when none is given) and records its text.
class BoxCloser : public QObject
{
public:
    explicit BoxCloser(std::vector<int> answers = {}) : m_answers(std::move(answers))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            auto* box = qobject_cast<Zanth_MessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts.push_back(box->textLabel()->text());
            int answer = 0;
            if (!m_answers.empty()) {
                answer = m_answers.front();
                if (m_answers.size() > 1)
                    m_answers.erase(m_answers.begin());
            }
            if (answer && box->button(answer))
                box->button(answer)->click();
            else
                box->reject();
        });
        m_timer.start();
    }
    std::vector<QString> texts;

private:
    QTimer m_timer;
    std::vector<int> m_answers;
};
