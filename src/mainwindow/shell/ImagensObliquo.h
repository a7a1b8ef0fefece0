#pragma once
// The pictures placed on a protocol's panoramic: each oblique record stores them (file and
// pose) and the scene shows each as a picture element. The link between a stored picture
// and its element lets a save store the pose the picture has now.
class CAtor;
class CControleExame;
class CDadosAtor;

// `elemento` shows the stored picture `registro` from now on.
void vincularImagemObliquo(const CDadosAtor* registro, CAtor* elemento);
// Each stored picture of the study's oblique records takes the pose of the element that
// shows it, when that element is still in the scene.
void guardarPosesImagensObliquos(CControleExame* exame);
