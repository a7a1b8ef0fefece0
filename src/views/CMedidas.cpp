#include "CMedidas.h"

#include "persistence/CDesenho2d.h"

#include <vtkRenderer.h>

#include <cmath>

CMedidas::~CMedidas()
{
    limpar();
}

int CMedidas::tipoMedida(int ferramenta)
{
    switch (ferramenta)
    {
    case 1: return 3;
    case 4: return 12;
    case 5: return 4;
    case 6: return 15;
    case 8: return 2;
    case 15: return 7;
    case 16: return 17;
    default: return 0;
    }
}

void CMedidas::removerMedidaAtual()
{
    if (!medidaAtual)
        return;
    medidas.removeAll(medidaAtual);
    delete medidaAtual;
    medidaAtual = nullptr;
    pontaSelecionada = 0;
}

void CMedidas::limpar()
{
    qDeleteAll(medidas);
    medidas.clear();
    medidaAtual = nullptr;
    pontaSelecionada = 0;
}

CDesenho2d* CMedidas::novaMedida(int tipo)
{
    auto* m = new CDesenho2d;
    m->tipo = tipo;
    m->cor = cor;
    if (tipo == 17)
        m->haste = 4;
    medidas.append(m);
    medidaAtual = m;
    return m;
}

void CMedidas::setPontoInicial(double x, double y, double z, int tipo, int lado, double corte)
{
    if (!medidaAtual)
        return;
    medidaAtual->x = x;
    medidaAtual->y = y;
    medidaAtual->z = z;
    medidaAtual->tipo = tipo;
    medidaAtual->lado = lado;
    medidaAtual->corte = corte;
}

void CMedidas::setPontoFinal(double x, double y, double z)
{
    if (!medidaAtual)
        return;
    medidaAtual->x2 = x;
    medidaAtual->y2 = y;
    medidaAtual->z2 = z;
}

void CMedidas::setRotuloNumero(int numero)
{
    if (medidaAtual)
        medidaAtual->grupoVisivel = QString::number(numero);
}

void CMedidas::pegarMedida(double x, double y, double z, int, int lado, double corte, vtkRenderer* ren)
{
    auto telaX = [ren](double px, double py, double pz) {
        if (!ren)
            return px;
        ren->SetWorldPoint(px, py, pz, 1.0);
        ren->WorldToDisplay();
        return ren->GetDisplayPoint()[0];
    };
    const double alvo = telaX(x, y, z);
    medidaAtual = nullptr;
    pontaSelecionada = 0;
    for (CDesenho2d* m : medidas) {
        if (m->lado != lado || std::fabs(m->corte - corte) >= 0.01)
            continue;
        int ponta = 0;
        if (std::fabs(telaX(m->lnkX, m->lnkY, m->lnkZ) - alvo) < 5)
            ponta = 3;
        if (std::fabs(telaX(m->x, m->y, m->z) - alvo) < 5)
            ponta = 1;
        if (std::fabs(telaX(m->x2, m->y2, m->z2) - alvo) < 5)
            ponta = 2;
        if (ponta) {
            medidaAtual = m;
            pontaSelecionada = ponta;
        }
    }
}

void CMedidas::selecionarProxima(int lado)
{
    QList<CDesenho2d*> daVista;
    for (CDesenho2d* m : medidas)
        if (m->lado == lado)
            daVista << m;
    if (daVista.isEmpty()) {
        medidaAtual = nullptr;
        return;
    }
    const int i = daVista.indexOf(medidaAtual);
    medidaAtual = daVista[(i + 1) % daVista.size()];
}

void CMedidas::removerMedida(int lado)
{
    if (!medidaAtual) {
        for (CDesenho2d* m : medidas)
            if (m->lado == lado)
                medidaAtual = m;
    }
    if (medidaAtual && medidaAtual->lado == lado)
        removerMedidaAtual();
    medidaAtual = nullptr;
}
