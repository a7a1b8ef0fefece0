#pragma once
// The measurement-style catalogue ("MedidaProp/", one JSON ".mdp" file per style), in
// listing order. A folder without any style gives the two built-in styles (in memory only).
#include "CCatalogoJsonPST.h"
#include "CMedidaProp.h"

class CMedidaPropPST : public CCatalogoJsonPST<CMedidaProp>
{
    Q_OBJECT
public:
    // Creates "MedidaProp/" under the data folder when missing, fills the list and adds the
    // built-in styles when it stayed empty.
    explicit CMedidaPropPST(QObject* pai = nullptr);
    ~CMedidaPropPST() override;

    // Refills the list: the style with the id when the text is a decimal integer, otherwise
    // those whose name contains the text in any letter case.
    void buscar(const QString& texto);

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
};
