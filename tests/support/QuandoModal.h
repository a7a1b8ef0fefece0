// Answers a modal dialog the way a user does once it is on screen: `acao` runs on the
// application's modal widget as soon as there is one (the test's call that opens it blocks).
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void quandoModal(std::function<void(QWidget*)> acao)
{
    QTimer::singleShot(0, [acao] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            quandoModal(acao);
            return;
        }
        acao(modal);
    });
}
