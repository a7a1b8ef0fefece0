/*
 * Fills a read-only three-column table from the DICOM elements of a file. abrirDicomInfo creates
 * the window, loads the file through carregarArquivo and then shows it; preencherTabela does the
 * filling and can also be given a ready list. The form class builds the widgets, and the window
 * keeps the table as large as itself on each resize.
 */
#include "CfrmDicomInfo.h"

#include "CDicomInfoPST.h"
#include "CElementoDicom.h"
#include "CParametros.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>

void Ui_frmDicomInfo::setupUi(QMainWindow* janela)
{
    if (janela->objectName().isEmpty())
        janela->setObjectName(QStringLiteral("frmDicomInfo"));
    janela->resize(486, 312);
    janela->setWindowTitle(QStringLiteral("Dicom Info"));
    centralwidget = new QWidget(janela);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    horizontalLayout = new QHBoxLayout(centralwidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // No margin: the table's minimum size is the window's (see the resize event).
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    grdInfo = new QTableWidget(centralwidget);
    grdInfo->setObjectName(QStringLiteral("grdInfo"));
    grdInfo->setColumnCount(3);
    grdInfo->setHorizontalHeaderLabels({QStringLiteral("Tag"), QStringLiteral("Nome"), QStringLiteral("Valor")});
    grdInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalLayout->addWidget(grdInfo);
    janela->setCentralWidget(centralwidget);
    QMetaObject::connectSlotsByName(janela);
}

CfrmDicomInfo::CfrmDicomInfo(QWidget* pai) : QMainWindow(pai), ui(std::make_unique<Ui_frmDicomInfo>())
{
    ui->setupUi(this);
    CParametros::getInstancia()->traduzirControles(this);
    // Set after traduzirControles so that these texts have the last word; "Tag" is the same in
    // both languages and keeps its header.
    ui->grdInfo->horizontalHeaderItem(1)->setText(textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")));
    ui->grdInfo->horizontalHeaderItem(2)->setText(textoIdioma(QStringLiteral("Valor"), QStringLiteral("Value")));
}

CfrmDicomInfo::~CfrmDicomInfo() = default;

QTableWidget* CfrmDicomInfo::tabela() const
{
    return ui->grdInfo;
}

void CfrmDicomInfo::carregarArquivo(const QString& caminho)
{
    preencherTabela(CDicomInfoPST::elementosDoArquivo(caminho));
}

void CfrmDicomInfo::preencherTabela(const QList<CElementoDicom*>& lista)
{
    QTableWidget* t = ui->grdInfo;
    // The row count must be set first, since setItem ignores rows outside the table. An empty list
    // gives 0 rows and so clears earlier contents.
    t->setRowCount(lista.size());
    for (int i = 0; i < lista.size(); ++i) {
        const CElementoDicom* e = lista[i];
        // The table takes ownership of the items and deletes the one it replaces, so filling it
        // again does not pile them up.
        t->setItem(i, 0, new QTableWidgetItem(e->tag));
        t->setItem(i, 1, new QTableWidgetItem(e->nomeElemento));
        t->setItem(i, 2, new QTableWidgetItem(e->valor));
    }
    t->resizeColumnsToContents();
}

void CfrmDicomInfo::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    ui->grdInfo->setMinimumWidth(width());
    ui->grdInfo->setMinimumHeight(height());
    ui->grdInfo->resizeColumnsToContents();
}

CfrmDicomInfo* abrirDicomInfo(QWidget* pai, const QString& arquivo)
{
    auto* janela = new CfrmDicomInfo(pai);
    // The window deletes itself when closed, so the returned pointer must not be used after that;
    // a caller that keeps it needs a guarded pointer such as QPointer.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->carregarArquivo(arquivo);
    janela->show();
    return janela;
}
