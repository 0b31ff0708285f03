#pragma once
// The game's car table columns that the models must fit, written out here
// from the table itself so the generator's copy is checked, not repeated.
namespace cartable {

struct Row {
    float frontWheelX, frontWheelZ, rearWheelX, rearWheelZ, wheelHeight, exhaustX, exhaustSide, exhaustHeight;
};

const Row rows[18] = {
    {-1.28f, -0.07f, -0.87f, -0.05f, 0.01f, -3.14f, 0.63f, -0.24f},
    {-0.80f, 0.05f, -0.89f, 0.05f, 0.04f, -3.63f, 0.71f, -0.26f},
    {-1.17f, 0.08f, -0.84f, 0.18f, 0.11f, -3.18f, 0.73f, -0.06f},
    {-1.28f, 0.05f, -0.79f, 0.00f, 0.00f, -3.33f, 0.08f, -0.21f},
    {-0.79f, 0.15f, -0.82f, 0.18f, 0.00f, -3.82f, 0.57f, -0.38f},
    {-0.97f, 0.10f, -0.92f, 0.20f, 0.06f, -3.52f, 0.77f, -0.25f},
    {-1.35f, 0.07f, -0.80f, 0.07f, 0.00f, -3.30f, 0.66f, -0.39f},
    {-0.95f, 0.07f, -0.85f, 0.08f, 0.02f, -3.37f, 0.54f, -0.20f},
    {-1.13f, -0.02f, -0.96f, -0.03f, 0.09f, -2.78f, 0.63f, 0.00f},
    {-1.22f, -0.03f, -0.87f, 0.03f, 0.00f, -3.07f, 0.53f, -0.37f},
    {-0.77f, 0.13f, -0.81f, 0.20f, 0.00f, -3.88f, 0.54f, -0.36f},
    {-1.04f, 0.08f, -0.84f, 0.10f, 0.06f, -3.23f, 0.39f, -0.12f},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
};

}  // namespace cartable
