// tvxutl geometry: the affine transform MATRIX and its operations, point helpers, Bezier
// flattening and unit conversion. Angles are integers in millionths of a degree
// (360000000 is a full turn).
#pragma once

#include "win32/types.h"

// An affine transform with XFORM's meaning: x' = m11·x + m21·y + dx, y' = m12·x + m22·y + dy.
typedef struct tagMATRIX {
    double m11;
    double m12;
    double dx;
    double m21;
    double m22;
    double dy;
} MATRIX, *PMATRIX, *LPMATRIX;
typedef const MATRIX *LPCMATRIX;

extern "C" {

// ---- building. The operations that change a matrix append their step: m becomes m followed by
// the step, so a point goes through m first. A positive angle turns counter-clockwise in y-up
// space (from +x towards +y). A null matrix is left alone.
TVX_EXPORT void WINAPI UTLGetIdentityMatrix(MATRIX *m);
TVX_EXPORT void WINAPI UTLTranslateMatrix(MATRIX *m, LONG dx, LONG dy);
TVX_EXPORT void WINAPI UTLPreciseTranslateMatrix(MATRIX *m, double dx, double dy);
TVX_EXPORT void WINAPI UTLRotateMatrix(MATRIX *m, LONG angle);
TVX_EXPORT void WINAPI UTLRotateMatrixAround(MATRIX *m, LONG angle, double cx, double cy);
// Scales about the fixed point (fx, fy).
TVX_EXPORT void WINAPI UTLStretchMatrix(MATRIX *m, double sx, double sy, double fx, double fy);
// Skews about the fixed point: x' = x + tan(xAngle)·(y - fy), y' = y + tan(yAngle)·(x - fx).
// FALSE, and m unchanged, when an angle is a quarter turn (the skew has no matrix).
TVX_EXPORT BOOL WINAPI UTLSkewMatrix(MATRIX *m, LONG xAngle, LONG yAngle, double fx, double fy);
// m becomes m followed by `other`.
TVX_EXPORT void WINAPI UTLTransformMatrix(MATRIX *m, const MATRIX *other);

// ---- queries; a null matrix counts as the identity.
TVX_EXPORT BOOL WINAPI UTLIsIdentityMatrix(const MATRIX *m);
// TRUE when the matrix neither rotates nor skews (m12 = m21 = 0): it only scales and moves.
TVX_EXPORT BOOL WINAPI UTLIsClearMatrix(const MATRIX *m);
// Each output pointer may be null.
TVX_EXPORT void WINAPI UTLGetMatrixValues(const MATRIX *m, double *m11, double *m12, double *dx,
                                          double *m21, double *m22, double *dy);
TVX_EXPORT void WINAPI UTLGetMatrixDisplacement(const MATRIX *m, double *dx, double *dy);
TVX_EXPORT void WINAPI UTLSetMatrixDisplacement(MATRIX *m, double dx, double dy);
// The largest singular value of the linear part: the most any length can grow.
TVX_EXPORT double WINAPI UTLGetMatrixMaximumStretch(const MATRIX *m);
// Succeeds only when the linear part is a rotation times a uniform scale (so no reflection or
// skew): rotation θ in (-90°, 90°] in millionths and the signed scale, so that diag(-s, -s)
// gives rotation 0 and scale -s.
TVX_EXPORT BOOL WINAPI UTLDecomposeRotateScaleMatrix(const MATRIX *m, LONG *rotation,
                                                     double *scale);

// ---- points: transformed in place, results rounded half away from zero (and held within the
// 32-bit range).
TVX_EXPORT void WINAPI UTLTransformPoint(const MATRIX *m, POINT *points, int count);
// The inverse mapping; FALSE, points unchanged, on a singular matrix.
TVX_EXPORT BOOL WINAPI UTLUnTransformPoint(const MATRIX *m, POINT *points, int count);
// The bounding box in y-up form: left = min x, right = max x, top = max y, bottom = min y.
// FALSE (box zeroed) without points.
TVX_EXPORT BOOL WINAPI UTLGetBBox(const POINT *points, int count, RECT *box);
// TRUE when the point lies in the rectangle, edges included, whichever way its sides are ordered.
TVX_EXPORT BOOL WINAPI UTLPtInRect(const RECT *rect, POINT point);

// Flattens the cubic Bezier bezier[0..3] into lines: writes the points after bezier[0], the last
// being bezier[3], no two in a row equal, at most `maxPoints`; every point of the curve lies
// within `tolerance` (at least 1) of the lines unless `maxPoints` is too small for it. Returns the
// count written, 0 for missing arguments or maxPoints below 1.
TVX_EXPORT int WINAPI UTLAdaptiveBezToLinesEx(const POINT *bezier, POINT *out, int maxPoints,
                                              LONG tolerance);

// Converts a length in base units (millionths of an inch) to a unit: 0 base units, 1 inches,
// 2 millimetres, 3 centimetres, 4 points, 5 picas, 6 pixels at `resolution` pixels per inch.
// `reserved` is not read. 0 for an unknown unit or a pixel resolution of 0 or less.
TVX_EXPORT double WINAPI UNITConvertBaseToUnit(int unit, double value, int reserved,
                                               double resolution);

} // extern "C"
