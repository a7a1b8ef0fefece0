#!/bin/sh
# Copies the theme icons the main window maps its tool buttons onto from Debian's
# adwaita-icon-theme (CC-BY-SA 3.0 / LGPL-3, see resources/LICENCA-ICONES.txt) into
# resources/icones/, recoloured light grey for the dark style sheet. Run it again after
# changing the list; the copies are committed so that the build does not need the theme.
set -e
raiz=$(cd "$(dirname "$0")/.." && pwd)
tema=/usr/share/icons/Adwaita/scalable
destino="$raiz/resources/icones"
mkdir -p "$destino"
# destination name = theme icon (category/name); the editor's private style properties are dropped
while read -r nome origem; do
  [ -n "$nome" ] || continue
  sed -e 's/#2e3436/#d6d6d6/g; s/#222222/#d6d6d6/g; s/#474747/#d6d6d6/g; s/#2e3434/#d6d6d6/g; s/-inkscape-[a-z-]*:[^;"]*;\{0,1\}//g' \
      "$tema/$origem-symbolic.svg" > "$destino/$nome.svg"
done <<LISTA
inicio actions/go-home
abrir actions/document-open
salvar actions/document-save
exportar actions/document-send
laudo mimetypes/x-office-document
imprimir devices/printer
mosaico actions/view-grid
cortar actions/edit-cut
capturar devices/camera-photo
filmar devices/camera-video
imagens places/folder-pictures
exibir categories/preferences-system
seta-direita actions/go-next
seta-esquerda actions/go-previous
cursor devices/input-mouse
camera devices/camera-web
ajustes actions/open-menu
espelhar actions/object-flip-horizontal
nao ui/checkbox
sim actions/object-select
executar actions/system-run
pdf mimetypes/x-office-document
jpeg mimetypes/image-x-generic
bmp mimetypes/image-x-generic
editar actions/document-edit
visualizar actions/document-print-preview
gerar actions/media-playback-start
gerar-passo actions/media-skip-forward
ligado actions/view-reveal
desligado actions/view-conceal
poligono actions/view-app-grid
navegar actions/find-location
paciente status/avatar-default
pasta-dicom places/folder
site legacy/web-browser
video mimetypes/video-x-generic
social legacy/system-users
seta-cima actions/go-up
seta-baixo actions/go-down
girar-esquerda actions/object-rotate-left
girar-direita actions/object-rotate-right
estrela status/starred
sair actions/application-exit
informacao status/dialog-information
erro status/dialog-error
fechar ui/window-close
lista actions/view-list
computador devices/computer
memoria devices/media-flash
placa-video devices/video-display
cor actions/color-select
luz status/display-brightness
mais actions/list-add
menos actions/list-remove
primeiro actions/media-skip-backward
anterior actions/media-seek-backward
proximo actions/media-seek-forward
ultimo actions/media-skip-forward
parar actions/media-playback-stop
LISTA
