#!/usr/bin/env python3
"""Opening benchmark: process start to the four panes painted, against a plain VTK viewer.

Writes a 400-slice 512 x 512 CT-like DICOM series (visor-quatro-paineis --series), then, in
rounds, runs on it:
  - the plain VTK four-pane viewer (bench/panes/VisorQuatroPaineis.cpp);
  - the program on a fresh private base folder (the open);
  - the program again on that base folder (the reopen: the study's folders and the display
    profile "design.shw" exist then).
Each program writes the monotonic clock's reading (ms) once its window with the four panes
is on screen and ends (TAVUKO_TEMPO_INICIO for the program, the second argument for the
viewer); the same clock is read here just before the process starts. With
TAVUKO_REGISTRO_RENDER set, both write one line per frame of a pane; the frames of every
pane are counted and the sizes they were drawn at are shown, so that a frame drawn at a size
the pane does not keep, or drawn twice, is seen ("pane size@ms after the start").

Prints every round (with the program's step clock, "steps: name@ms") and the medians, with
the ratios measured in the same run: open / viewer (target <= 1.0) and reopen / open
(target <= 1.0).
Needs an X server (run under xvfb-run).

Usage: abertura_paineis.py [build folder] [rounds]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
from collections import OrderedDict

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../build")
rodadas = int(sys.argv[2]) if len(sys.argv) > 2 else 5
programa = os.path.join(build, "src/tavuko")
visor = os.path.join(build, "bench/panes/visor-quatro-paineis")


def executar(comando, ambiente, arquivo_tempo):
    """Runs one program; returns (ms from start to the panes shown, frames per pane, steps)."""
    inicio = time.monotonic() * 1000.0
    saida = subprocess.run(comando, env=ambiente, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           timeout=300, check=True)
    with open(arquivo_tempo) as f:
        mostrado = float(f.read().strip())
    quadros = OrderedDict()
    etapas = []
    for linha in saida.stderr.decode("utf-8", "replace").splitlines():
        partes = linha.split()
        if len(partes) == 4 and partes[0] == "render":
            instante = float(partes[3])
            if instante <= mostrado:
                quadros.setdefault(partes[1], []).append((partes[2], instante - inicio))
        elif len(partes) == 3 and partes[0] == "etapa":
            etapas.append((partes[1], float(partes[2]) - inicio))
    return mostrado - inicio, quadros, etapas


def resumo(quadros):
    return "; ".join("%s %s" % (p, " ".join("%s@%.0f" % q for q in v)) for p, v in quadros.items())


with tempfile.TemporaryDirectory() as trabalho:
    serie = os.path.join(trabalho, "series")
    subprocess.run([visor, "--series", serie], check=True, timeout=600)
    tempos = {"viewer": [], "open": [], "reopen": []}
    for r in range(rodadas):
        arquivo = os.path.join(trabalho, "tempo.txt")
        base = tempfile.mkdtemp(dir=trabalho)
        comum = dict(os.environ, TAVUKO_REGISTRO_RENDER="1")
        linha = []
        ms, q, _ = executar([visor, serie, arquivo], comum, arquivo)
        tempos["viewer"].append(ms)
        linha.append("viewer %.0f ms [%s]" % (ms, resumo(q)))
        for nome in ("open", "reopen"):
            ambiente = dict(comum, TAVUKO_BASE=base, TAVUKO_TEMPO_INICIO=arquivo)
            ms, q, etapas = executar([programa, serie], ambiente, arquivo)
            tempos[nome].append(ms)
            linha.append("%s %.0f ms [%s]" % (nome, ms, resumo(q)))
            if etapas:
                # The program's own clock of its steps (ms after the start), so that the
                # time between two of them shows where the opening spends it.
                linha.append("  steps: " + " ".join("%s@%.0f" % e for e in etapas))
        print("round %d: %s" % (r + 1, "\n         ".join(linha)), flush=True)
        print("         open / viewer %.2f, reopen / open %.2f" % (
            tempos["open"][-1] / tempos["viewer"][-1], tempos["reopen"][-1] / tempos["open"][-1]))
    m = {k: statistics.median(v) for k, v in tempos.items()}
    print("medians over %d rounds: viewer %.0f ms, open %.0f ms, reopen %.0f ms" % (
        rodadas, m["viewer"], m["open"], m["reopen"]))
    print("open / plain VTK viewer: %.2f (target <= 1.0); reopen / open: %.2f (target <= 1.0)" % (
        m["open"] / m["viewer"], m["reopen"] / m["open"]))
