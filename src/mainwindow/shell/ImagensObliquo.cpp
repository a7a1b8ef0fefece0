/*
 * Remembers, in one table for the whole program, which scene element shows each stored picture,
 * and copies that element's pose back into the record on request. Linking a record again replaces
 * its earlier element. The table owns neither side.
 */
#include "ImagensObliquo.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CDadosAtor.h"
#include "CListaAtores.h"
#include "persistence/CObliquo.h"

#include <QHash>

#include <vtkProp3D.h>

#include <algorithm>

namespace
{
QHash<const CDadosAtor*, CAtor*>& vinculos()
{
    static QHash<const CDadosAtor*, CAtor*> v;
    return v;
}
} // namespace

void vincularImagemObliquo(const CDadosAtor* registro, CAtor* elemento)
{
    if (registro)
        vinculos().insert(registro, elemento);
}

void guardarPosesImagensObliquos(CControleExame* exame)
{
    if (!exame || !exame->listaAtores)
        return;
    for (CObliquo* o : exame->obliquos) {
        if (!o)
            continue;
        for (CDadosAtor* r : o->elementos) {
            // contains() compares pointers only, so it has to come before anything is read through
            // the element.
            CAtor* a = vinculos().value(r, nullptr);
            // Only an element of this study that still shows this picture.
            if (!a || !exame->listaAtores->contains(a) || !a->nome || *a->nome != r->nome)
                continue;
            // The prop holds the pose on screen; the element's own fields serve when it has no
            // prop.
            if (a->imagem) {
                a->imagem->GetPosition(r->posicao);
                a->imagem->GetOrientation(r->orientacao);
                a->imagem->GetScale(r->escala);
            } else {
                std::copy(a->posicao, a->posicao + 3, r->posicao);
                std::copy(a->orientacao, a->orientacao + 3, r->orientacao);
                std::copy(a->escala, a->escala + 3, r->escala);
            }
        }
    }
}
