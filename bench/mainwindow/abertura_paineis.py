#!/usr/bin/env python3
"""Opening benchmark: process start to the four panes on the screen, against a plain VTK viewer.

Times, as a user sees it, from the process start to the screen showing the study: pictures of
the root window are taken one after the other (bench/panes/observar-tela) while the program
starts, and the time is that of the last picture in which the screen changed before it stayed
the same (1.5 s). The quarters of the screen are timed the same way, so that a slice pane that
waits for the 3-D pane is seen.

The yardstick is bench/panes/VisorQuatroPaineis.cpp: a plain VTK viewer that reads the folder
with VTK's DICOM reader and paints the same four panes, at the sizes the program draws them
(taken from the program's frame log in an unmeasured warm-up run), the 3-D pane with the CPU
ray caster, unshaded, linear interpolation, the program's bone filter and framing.

In each round the viewer and the program run one after the other, the order alternating from
round to round:
  - the program on a fresh private base folder (the open);
  - the program again on that base folder (the reopen: the study's folders and the display
    profile "design.shw" exist then).
With TAVUKO_REGISTRO_RENDER set, both write one line per frame of a pane: the frames of every
pane are counted, so that a pane drawn twice is seen ("pane size@ms after the start").

Prints every round and, over the rounds, min/median/max of each time and of the ratios taken
in the same round: open / viewer (target <= 1.0) and reopen / open.
Needs an X server (run under xvfb-run -s "-screen 0 1920x1080x24").

Usage: abertura_paineis.py [build folder] [rounds] [DICOM folder, default: a 400-slice
       512 x 512 series written for the run] [folder for the last pictures, PPM]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from collections import OrderedDict

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../build")
rodadas = int(sys.argv[2]) if len(sys.argv) > 2 else 5
serie_dada = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else None
pasta_figuras = sys.argv[4] if len(sys.argv) > 4 else None
programa = os.path.join(build, "src/tavuko")
visor = os.path.join(build, "bench/panes/visor-quatro-paineis")
observador = os.path.join(build, "bench/panes/observar-tela")
# How long the screen must stay the same to count as settled; a busy machine can stall a
# starting program for longer than that before its first picture (TAVUKO_TELA_ESTAVEL_MS).
ESTAVEL_MS = int(os.environ.get("TAVUKO_TELA_ESTAVEL_MS", "1500"))
PAINEIS = ("3d", "Coro", "Sagi", "Axi")


def executar(comando, ambiente, figura=None):
    """Runs one program while the screen is watched; returns (ms from the start to the screen
    settled, ms per screen quarter, frames per pane)."""
    obs = subprocess.Popen([observador, str(ESTAVEL_MS), "60000"] + ([figura] if figura else []),
                           stdout=subprocess.PIPE, text=True)
    assert obs.stdout.readline().strip() == "ready"
    with tempfile.TemporaryFile() as erros:
        inicio = time.monotonic() * 1000.0
        proc = subprocess.Popen(comando, env=ambiente, stdout=subprocess.DEVNULL, stderr=erros)
        saida, _ = obs.communicate(timeout=120)
        proc.terminate()
        try:
            proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        erros.seek(0)
        log = erros.read().decode("utf-8", "replace")
    quadros = []
    for linha in saida.splitlines():
        p = linha.split()
        if p and p[0] == "t":
            quadros.append((float(p[1]), p[2:]))
    tela = quadros[-1][0] - inicio
    quartos = []
    for i in range(1, 5):
        ultimo = quadros[0][0]
        for k in range(1, len(quadros)):
            if quadros[k][1][i] != quadros[k - 1][1][i]:
                ultimo = quadros[k][0]
        quartos.append(ultimo - inicio)
    frames = OrderedDict()
    for linha in log.splitlines():
        p = linha.split()
        if len(p) == 4 and p[0] == "render" and float(p[3]) <= quadros[-1][0]:
            frames.setdefault(p[1], []).append((p[2], float(p[3]) - inicio))
    return tela, quartos, frames


def resumo(quadros):
    return "; ".join("%s %s" % (p, " ".join("%s@%.0f" % q for q in v)) for p, v in quadros.items())


def mmm(v):
    return "%.2f/%.2f/%.2f" % (min(v), statistics.median(v), max(v))


trabalho = tempfile.mkdtemp()
try:
    serie = serie_dada
    if not serie:
        serie = os.path.join(trabalho, "series")
        subprocess.run([visor, "--series", serie], check=True, timeout=600)
    comum = dict(os.environ, TAVUKO_REGISTRO_RENDER="1")

    # Warm-up (not counted): the files in the page cache, and the program's pane sizes.
    base = tempfile.mkdtemp(dir=trabalho)
    _, _, q = executar([programa, serie], dict(comum, TAVUKO_BASE=base))
    medidas = [q[p][-1][0] if p in q else None for p in PAINEIS]
    if None in medidas:
        sys.exit("the program drew no frame of %s" % [p for p, m in zip(PAINEIS, medidas) if m is None])
    comando_visor = [visor, serie, "--panes", ",".join(medidas)]
    executar(comando_visor, comum)
    print("panes (3-D, coronal, sagittal, axial): %s" % " ".join(medidas), flush=True)

    tempos = {"viewer": [], "open": [], "reopen": []}
    razoes = {"open/viewer": [], "reopen/open": []}
    for r in range(rodadas):
        base = tempfile.mkdtemp(dir=trabalho)
        ultima = r == rodadas - 1 and pasta_figuras
        passos = [("viewer", comando_visor, comum)] + [
            (nome, [programa, serie], dict(comum, TAVUKO_BASE=base)) for nome in ("open", "reopen")]
        if r % 2:
            passos = passos[1:] + passos[:1]
        linha = []
        for nome, comando, ambiente in passos:
            figura = os.path.join(pasta_figuras, nome + ".ppm") if ultima else None
            ms, quartos, q = executar(comando, ambiente, figura)
            tempos[nome].append(ms)
            duplos = [p for p, v in q.items() if len(v) > 1]
            linha.append("%-6s %5.0f ms (quarters %s)%s [%s]" % (
                nome, ms, " ".join("%.0f" % x for x in quartos),
                " DRAWN TWICE: " + ",".join(duplos) if duplos else "", resumo(q)))
        razoes["open/viewer"].append(tempos["open"][-1] / tempos["viewer"][-1])
        razoes["reopen/open"].append(tempos["reopen"][-1] / tempos["open"][-1])
        print("round %d: %s" % (r + 1, "\n         ".join(linha)), flush=True)
        print("         open / viewer %.2f, reopen / open %.2f" % (
            razoes["open/viewer"][-1], razoes["reopen/open"][-1]), flush=True)
        shutil.rmtree(base, ignore_errors=True)
    print("over %d rounds, min/median/max:" % rodadas)
    for k, v in tempos.items():
        print("  %-7s %.0f/%.0f/%.0f ms" % (k, min(v), statistics.median(v), max(v)))
    print("  open / plain VTK viewer: %s (target: median <= 1.0)" % mmm(razoes["open/viewer"]))
    print("  reopen / open: %s" % mmm(razoes["reopen/open"]))
    print("load average at the end: %s" % open("/proc/loadavg").read().strip())
finally:
    shutil.rmtree(trabalho, ignore_errors=True)
