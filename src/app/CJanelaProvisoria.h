// CJanelaProvisoria: a stand-in main window, used until the real main window exists.
//
// It does what start-up and shut-down rely on of the main window: it registers itself
// in CParametros and gContexto, applies the application style sheet, restores and saves
// its geometry under the name "principal", shows itself maximised in podeExecutar and
// records the file it was asked to open (opening studies is not part of it). Its other
// callbacks do nothing but log.
#pragma once

#include "IJanelaPrincipal.h"

#include <QMainWindow>
#include <QString>

class QLabel;

class CJanelaProvisoria : public QMainWindow, public IJanelaPrincipal
{
    Q_OBJECT
public:
    explicit CJanelaProvisoria(QWidget* pai = nullptr);
    ~CJanelaProvisoria() override;

    // The file podeExecutar was given (empty: the start window would be shown).
    QString arquivoRecebido() const { return arquivo; }
    // The rectangle restoration started from and read back.
    QRect retanguloRestaurado() const { return restaurado; }

    // IJanelaPrincipal
    QWidget* janela() override { return this; }
    int podeExecutar(const QString& arquivo) override;
    void atualizaFrmAngulacao() override {}
    void desfazerAngulacaoGUI() override {}
    void menuFatiar3d(int) override {}
    void updateCmbTamanho(int) override {}

    // IEventListener
    void showMessage(const QString& msg, const QString& controle, const QString& parametro) override;
    void atualizaEstadoToolbar() override {}
    void setCursorCorte(int, CCorte2d*) override {}
    void menuController(const QString& ch, const QString& parametros) override;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    QString arquivo;
    QRect restaurado;
    QLabel* rotulo = nullptr;
};
