// Painting, exports and template keys of report pages (CImpressao records read from
// ".rel.xml" print layouts).
//
// A page covers largura·4 by altura·4 painter units on a white ground (paper). Text items (7)
// are drawn at their baseline start, picture items (10) by their picture style ("A" fit
// and centred, "E" half size centred, "P" stretched, anything else at pixel size from the
// box's corner) and nested pages (14) are read from "<text>.xml" and painted at their item's
// corner. Texts and paths may hold template keys (substituirMarcadores).
//
// Nested pages: a page that nests itself, a cycle of pages or a chain deeper than
// PROFUNDIDADE_MAXIMA is cut there; the cut is reported in `problemas` and painted as
// nothing. After a nested page the painter's translation is put back, so the items that
// follow it are drawn where their own coordinates say.
// GUI thread only (QPainter on widgets and printers).
#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>

class CImpressao;
class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace PaginaRelatorio
{
constexpr int PROFUNDIDADE_MAXIMA = 8;
// Scale of the JPEG export: 3.33 pixels per painter unit, stored as 320 dots per inch.
constexpr double ESCALA_JPG = 3.33;
constexpr int PONTOS_POR_METRO_JPG = 12598;

// The text with the template keys replaced (matched without regard to case, in the order
// "[avulsas]", "[vux]", "[rels]", "=Nome", "=Indicacao", "=DataAtendimento", "=Idade");
// unchanged when no study is open.
QString substituirMarcadores(const CImpressao* pagina, const QString& texto);

// The patient's values for the template keys when no study is open in this process (the
// report programs read them from the study's "paci.xml"). With them set, keys are
// replaced and nested pages are painted without an open study.
struct DadosMarcadores
{
    QString nome;
    QString indicacao;
    QString dataAtendimento;
    QString dataNascimento;
};
void definirDadosMarcadores(const DadosMarcadores& dados);

// Paints the page with its origin at (ox, oy) (truncated to whole units) on the painter;
// ends the painter when `finalizar` is set. Nested pages that could not be painted are
// described in `problemas` (when given), once each.
void pintar(CImpressao* pagina, QPainter& pintor, double ox, double oy, bool finalizar,
            QStringList* problemas = nullptr);

// A PDF document of A4 pages at `resolucao` dots per inch, painted by `pintar`, written at
// `destino` through the one file writer: the old document stays whole unless the new one
// reached the disk whole; false with the reason ("Could not write <path>." and the system's
// cause) in `erro`.
bool gravarPdf(const QString& destino, const std::function<void(QPainter&, QPagedPaintDevice&)>& pintar,
               QPageLayout::Orientation orientacao, QString* erro, int resolucao);

// The exports: false with the reason in `erro` when the file could not be written.
// Cut nested pages are listed in `problemas` and do not fail the export.
bool exportarPdf(CImpressao* pagina, const QString& caminho, QString* erro = nullptr,
                 QStringList* problemas = nullptr);
bool exportarJpg(CImpressao* pagina, const QString& caminho, QString* erro = nullptr,
                 QStringList* problemas = nullptr);
// The print dialog, then the page on the chosen printer; false when the user cancelled.
bool imprimir(CImpressao* pagina, QWidget* pai = nullptr);
} // namespace PaginaRelatorio
