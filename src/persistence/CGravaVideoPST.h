#pragma once
// The video-definition catalogue ("GravaVideo/", one JSON ".gvd" file per definition),
// in listing order. Columns: "ID" and "Nome".
#include "CCatalogoJsonPST.h"
#include "CGravaVideo.h"

class CGravaVideoPST : public CCatalogoJsonPST<CGravaVideo>
{
    Q_OBJECT
public:
    // Creates "GravaVideo/" under the data folder when missing, then fills the list.
    explicit CGravaVideoPST(QObject* pai = nullptr);
    ~CGravaVideoPST() override;

    // Refills the list: the definition with the id when the text is a decimal integer,
    // otherwise those whose name contains the text in any letter case.
    void listar(const QString& texto);

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
};
