// CfrmDicomInfo: a small window that lists the DICOM elements of one file as a table of
// three columns (tag, name, value). The start window opens it for the file selected in its
// lists (registered as "dicomInfo", the file path as argument).
#pragma once

#include <QList>
#include <QMainWindow>

#include <memory>

class CElementoDicom;
class QHBoxLayout;
class QTableWidget;

// The form: "frmDicomInfo" (486 x 312, "Dicom Info") with a horizontal layout holding the
// table "grdInfo" (columns "Tag", "Nome", "Valor").
class Ui_frmDicomInfo
{
public:
    QWidget* centralwidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QTableWidget* grdInfo = nullptr;

    void setupUi(QMainWindow* janela);
};

class CfrmDicomInfo : public QMainWindow
{
public:
    explicit CfrmDicomInfo(QWidget* pai = nullptr);
    ~CfrmDicomInfo() override;

    // Reads the header elements of the file (never its pixel data) and fills the table;
    // a file that cannot be read gives an empty table.
    void carregarArquivo(const QString& caminho);
    void preencherTabela(const QList<CElementoDicom*>& lista);

    QTableWidget* tabela() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    std::unique_ptr<Ui_frmDicomInfo> ui;
};

// Opens the window for a file (not modal, deleted when closed).
CfrmDicomInfo* abrirDicomInfo(QWidget* pai, const QString& arquivo);
