#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"

namespace {

using engine::Mesh;

struct MeshCase {
  std::string name;
  std::function<std::shared_ptr<Mesh>()> make;
  glm::vec3 size;  // expected extent of the bounds
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class GeneratedMeshTest : public ::testing::TestWithParam<MeshCase> {};

// Every front face must wind so that its edges' cross product agrees with the normals of its
// corners; the renderer culls by winding, so a flipped face would vanish or show inside-out.
TEST_P(GeneratedMeshTest, IsClosedUnderItsIndicesAndWindsWithItsNormals) {
  const auto mesh = GetParam().make();
  ASSERT_FALSE(mesh->indices.empty());
  ASSERT_EQ(mesh->indices.size() % 3, 0u);
  int faces = 0;
  for (size_t i = 0; i < mesh->indices.size(); i += 3) {
    const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
    ASSERT_LT(std::max({a, b, c}), mesh->vertices.size());
    const auto& v = mesh->vertices;
    const glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::length(face) < 1e-7f) continue;  // collapsed at a pole
    const glm::vec3 normal = v[a].normal + v[b].normal + v[c].normal;
    EXPECT_GT(glm::dot(face, normal), 0.f) << GetParam().name << " triangle " << i / 3;
    ++faces;
  }
  EXPECT_GT(faces, 0);
  for (const auto& v : mesh->vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << GetParam().name;
  const glm::vec3 extent = mesh->boundsMax() - mesh->boundsMin();
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(extent[k], GetParam().size[k], 1e-3f) << GetParam().name << " axis " << k;
}

// Closed shapes centred on the origin have normals that point away from it (flat ones point up).
TEST_P(GeneratedMeshTest, NormalsPointOutward) {
  const auto mesh = GetParam().make();
  for (const auto& v : mesh->vertices) {
    const glm::vec3 outward = GetParam().size.y == 0.f ? glm::vec3(0.f, 1.f, 0.f) : v.position;
    EXPECT_GE(glm::dot(v.normal, outward), -1e-4f) << GetParam().name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GeneratedMeshTest,
    ::testing::Values(MeshCase{"Box", [] { return Mesh::Box({2.f, 1.f, 3.f}); }, {2.f, 1.f, 3.f}},
                      MeshCase{"Sphere", [] { return Mesh::Sphere(0.5f, 24, 16); }, {1.f, 1.f, 1.f}},
                      MeshCase{"Capsule", [] { return Mesh::Capsule(0.5f, 2.f); }, {1.f, 2.f, 1.f}},
                      MeshCase{"Cylinder", [] { return Mesh::Cylinder(0.5f, 2.f, 24); }, {1.f, 2.f, 1.f}},
                      MeshCase{"Plane", [] { return Mesh::Plane(10.f, 4.f, 3); }, {10.f, 0.f, 4.f}},
                      MeshCase{"Water", [] { return Mesh::Water(20.f, 10.f, 8); }, {20.f, 0.f, 10.f}}),
    [](const auto& info) { return info.param.name; });

TEST(MeshTest, TerrainFollowsItsHeightFunctionAndTilts) {
  const auto terrain = Mesh::Terrain(20.f, 20.f, 10, [](float x, float) { return 0.5f * x; });
  EXPECT_EQ(terrain->vertices.size(), 11u * 11u);
  EXPECT_EQ(terrain->triangleCount(), 10 * 10 * 2);
  for (const auto& v : terrain->vertices) {
    EXPECT_FLOAT_EQ(v.position.y, 0.5f * v.position.x);
    // A slope rising along +x leans its normal back towards -x.
    EXPECT_NEAR(v.normal.x, -0.5f / std::sqrt(1.25f), 1e-4f);
    EXPECT_GT(v.normal.y, 0.f);
  }
}

TEST(MeshTest, DegenerateArgumentsStillGiveAUsableShape) {
  EXPECT_GT(Mesh::Sphere(1.f, 0, 0)->triangleCount(), 0);
  EXPECT_GT(Mesh::Plane(1.f, 1.f, -3)->triangleCount(), 0);
  EXPECT_GT(Mesh::Terrain(1.f, 1.f, 0, nullptr, 0.f)->triangleCount(), 0);
  // A capsule shorter than its two caps is a sphere.
  const auto squat = Mesh::Capsule(0.5f, 0.2f);
  EXPECT_NEAR(squat->boundsMax().y - squat->boundsMin().y, 1.f, 1e-4f);
}

TEST(MeshTest, EditsBumpTheVersionSoTheRendererUploadsAgain) {
  const auto box = Mesh::Box();
  const uint64_t before = box->version();
  box->SetColor({1.f, 0.f, 0.f, 1.f});
  EXPECT_GT(box->version(), before);
  EXPECT_EQ(box->vertices.front().color, glm::vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(Mesh().boundsMin(), glm::vec3(0.f));
}

}  // namespace
