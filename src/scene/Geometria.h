#pragma once
// Geometry helpers on plain doubles, shared by the factor calculation, the landmark-based
// orientation, the measurement overlay, the overlay painters and the mouse styles. They keep
// no state. Points are passed coordinate by coordinate; a function that returns a point
// returns a new CPonto3d that the caller owns.
//
// Angles in degrees are converted with pi taken as 3.14 (factor 180 / 3.14): stored factor
// values and normal values were computed that way, so the results must stay comparable.

class CPonto3d;

// Angle in degrees (0 to 180.0913) between the directions P1 - P2 and P3 - P4; 0 when either
// direction has zero length.
double anguloEntreRetas(double x1, double y1, double z1, double x2, double y2, double z2,
                        double x3, double y3, double z3, double x4, double y4, double z4);
// Direction angle (0 up to 360 degrees) from point 1 to point 2 in a screen frame (y down).
double calcularAnguloGraus(double x1, double y1, double x2, double y2);
// Slope angle in radians; 4.71 or 1.57 for a vertical segment.
double calcularAnguloRadianos(double x1, double y1, double x2, double y2);

double distancia2d(double x1, double y1, double x2, double y2);
double distancia3d(double x1, double y1, double z1, double x2, double y2, double z2);
// Euclidean distance whose sign flips once per condition that holds: porX and x1 > x2,
// porY and y1 > y2, porZ and z1 > z2, inverter.
double distanciaComSinal(double x1, double y1, double z1, double x2, double y2, double z2,
                         bool porX, bool porY, bool porZ, bool inverter);
// Signed distance of P from the line through A and B (distance to A when A and B coincide).
double distanciaPontoReta2d(double ax, double ay, double bx, double by, double px, double py);
// Distance of P from the line through A with direction D (distance to A when D is zero).
double distanciaPontoReta3d(double ax, double ay, double az, double px, double py, double pz,
                            double dx, double dy, double dz);

// Nearest point to P on the segment AB (a copy of A when A and B coincide). New point.
CPonto3d* pontoMaisProximoNoSegmento(double ax, double ay, double az, double bx, double by, double bz,
                                     double px, double py, double pz);
// Crossing of the line P1P2 with the line P3P4 as found by parametrosInterseccaoRetas
// (P1 when no parameter is found). New point.
CPonto3d* interseccaoRetas(double x1, double y1, double z1, double x2, double y2, double z2,
                           double x3, double y3, double z3, double x4, double y4, double z4);
// Parameters ua (along P1P2) and ub (along P3P4) where the projections of the two lines
// cross in the first usable coordinate plane (XY, then XZ, then YZ). False for parallel
// projections; ua and ub are then left as they were.
bool parametrosInterseccaoRetas(double x1, double y1, double z1, double x2, double y2, double z2,
                                double x3, double y3, double z3, double x4, double y4, double z4,
                                double* ua, double* ub);

// (B - A) x (C - A) into n.
void normalPlano(double ax, double ay, double az, double bx, double by, double bz,
                 double cx, double cy, double cz, double n[3]);
// That normal divided by its component of largest magnitude (the first of equal ones);
// (0, 0, 0) when the three points lie on one line.
void normalPlanoEscalada(double ax, double ay, double az, double bx, double by, double bz,
                         double cx, double cy, double cz, double n[3]);

bool dentroTolerancia(double a, double b, double tolerancia);
bool pontosProximos2d(double a1, double a2, double b1, double b2, double tolerancia);

// 0xRRGGBB.
int rgbParaInteiro(unsigned char r, unsigned char g, unsigned char b);
// The three low bytes of a colour integer as fractions 0..1 (red, green, blue).
void inteiroParaRgb(int cor, double out[3]);
