/*
 * Turns a typed list of folders into numbered conversions and runs them one after another behind a
 * progress box. btnAddClick appends folders to the list; btnConverterClick hands the list to
 * conversoes, which fixes the source and target pairs before the first folder is converted. A
 * failed folder is noted and the batch goes on, and one closing message reports the outcome.
 */
#include "frmConverterLote.h"

#include "CParametros.h"
#include "EscolherArquivo.h"
#include "ExportacaoDicom.h"
#include "NomeArquivoSeguro.h"
#include "ui_frmConverterLote.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

frmConverterLote::frmConverterLote(const QString&, QWidget* pai) : QWidget(pai)
{
    ui = new Ui_frmConverterLote();
    ui->setupUi(this);
    CParametros* p = CParametros::getInstancia();
    p->traduzirControles(this);
    // Item 0 gets its text after the general translation, which therefore cannot replace it.
    // btnConverterClick passes on the item's index and not its text, so the order of the items
    // counts.
    ui->cmbCompactacao->setItemText(0, textoIdioma(QStringLiteral("Não gerar"), QStringLiteral("None")));
    ui->txtPastaDestino->setText(p->caminhoDicom);
    connect(ui->btnConverter, &QAbstractButton::pressed, this, &frmConverterLote::btnConverterClick);
    connect(ui->btnAdd, &QAbstractButton::pressed, this, &frmConverterLote::btnAddClick);
    connect(ui->btnCancelar, &QAbstractButton::clicked, this, &QWidget::close);
}

frmConverterLote::~frmConverterLote() { delete ui; }

QList<frmConverterLote::Conversao> frmConverterLote::conversoes(const QString& lista, const QString& pastaDestino)
{
    QList<Conversao> r;
    for (QString linha : lista.split(QLatin1Char('\n'))) {
        // A list with Windows line ends keeps a carriage return on each line after the split, and
        // it would become part of the folder name.
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.trimmed().isEmpty())
            continue;
        // As the first line, "D:\exames\ana\" loses its last separator and gives "ana", so with
        // the target folder "saida" it goes to "saida/0-ana", or to "saida/0-ana-2" when that name
        // is taken. The number is the count of conversions so far, so blank lines use none up and
        // two folders of the same name stay apart.
        QString nome = linha;
        while (nome.size() > 1 && (nome.endsWith(QLatin1Char('/')) || nome.endsWith(QLatin1Char('\\'))))
            nome.chop(1);
        const int contra = nome.lastIndexOf(QLatin1Char('\\'));
        if (contra > 0)
            nome = nome.mid(contra + 1);
        else if (nome.lastIndexOf(QLatin1Char('/')) >= 0)
            nome = nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
        // A folder left by an earlier run is never added to: the new one takes the next free name.
        const QString base = QStringLiteral("%0/%1-%2").arg(pastaDestino).arg(r.size()).arg(nomeArquivoSeguro(nome));
        // The link test makes a link with a missing target count as taken too, since exists() is
        // false for it.
        QString destino = base;
        for (int n = 2; QFileInfo::exists(destino) || QFileInfo(destino).isSymLink(); ++n)
            destino = QStringLiteral("%1-%2").arg(base).arg(n);
        r << Conversao{linha, destino};
    }
    return r;
}

void frmConverterLote::btnAddClick()
{
    CParametros* p = CParametros::getInstancia();
    // The user picks one file, but the list receives its folder. The path comes back as bytes in
    // the file system's encoding, hence decodeName.
    const QString arquivo = QFile::decodeName(QByteArray::fromStdString(escolherArquivo(
        this, traduzirChave(QStringLiteral("dlg.openDicom"), QStringLiteral("Abrir arquivo Dicom..."),
                            QStringLiteral("Open DICOM file...")),
        p->pastaDicom,
        QStringLiteral("All Files (*.*)|*.*|Dicom|*.dcm|STL (*.stl)|*.stl|OBJ (*.obj)|*.obj|PLY (*.ply)|*.ply|"
                       "VMRL (*.wrl)|*.wrl|Imagem (*.jpg *.png)|*.jpg;*.png|"))));
    if (arquivo.isEmpty())
        return;
    ui->txtPastas->append(QFileInfo(arquivo).absolutePath());
}

void frmConverterLote::btnConverterClick()
{
    CParametros* p = CParametros::getInstancia();
    // The null text for the cancel button leaves the box without one.
    QProgressDialog progresso(traduzirChave(QStringLiteral("msg.convertendoAguarde"), QStringLiteral("Convertendo aguarde..."),
                                            QStringLiteral("Converting, please wait...")),
                              QString(), 0, 100, this, Qt::Window | Qt::FramelessWindowHint);
    progresso.setFixedSize(250, 100);
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setValue(0);
    progresso.show();
    const QList<Conversao> lista = conversoes(ui->txtPastas->toPlainText(), ui->txtPastaDestino->text());
    QStringList falhas;
    for (int i = 0; i < lista.size(); ++i) {
        progresso.setLabelText(QStringLiteral("%2 %0/%1")
                                   .arg(i + 1)
                                   .arg(lista.size())
                                   .arg(textoIdioma(QStringLiteral("Convertendo"), QStringLiteral("Converting"))));
        const ResultadoExportacao r = converterPastaDicom(lista[i].origem, lista[i].destino, ui->cmbCompactacao->currentIndex(),
                                                          true, ui->chkAMBOS->isChecked(), &progresso);
        // Both texts go in through one arg call, so that a "%2" inside a folder name is not taken
        // for a placeholder.
        if (!r.ok())
            falhas << QStringLiteral("%1: %2").arg(lista[i].origem,
                                                   r.erro.isEmpty() ? QStringLiteral("no DICOM file was converted") : r.erro);
    }
    progresso.close();
    if (falhas.isEmpty())
        p->mostrarMensagem(textoIdioma(QStringLiteral("Convertido!"), QStringLiteral("Converted!")));
    else
        p->mostrarMensagem(textoIdioma(QStringLiteral("Convertido, com falhas:\n%1"), QStringLiteral("Converted, with failures:\n%1"))
                               .arg(falhas.join(QLatin1Char('\n'))));
}
