/*
 * Turns the scene's static colliders into triangles, bakes them with Recast into one Detour tile
 * and keeps that tile on disk. CollectGeometry supplies the input of Hash and Build; BuildCached
 * hashes first, tries the file named after the hash and bakes only on a miss. RememberSceneBake
 * stores the hash a scene used, from which LoadSceneBake finds the tile without any geometry. The
 * hash is both the file's name and the test that it fits, so whatever changes a bake has to go
 * into it.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <cctype>
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

// Bump when the bake or the file layout changes, so old cache files are not reused.
constexpr uint32_t kFormatVersion = 2;  // 2: a checksum of the whole file at its end
constexpr char kMagic[4] = {'Q', 'N', 'A', 'V'};

// Written, read and hashed as raw bytes. The fields fill 4 + 4 + 8 + 8 = 24 bytes without padding;
// a new field should leave no gap, since padding bytes have no fixed value.
struct CacheHeader {
  char magic[4];
  uint32_t version;
  uint64_t hash;
  uint64_t size;
};

// One overload per Recast type lets RecastPtr free each with its own function, also on the early
// returns of Build.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// FNV-1a: xor the byte in, then multiply. h carries over between calls, so hashing two blocks in
// turn equals hashing them joined, and their order matters.
void HashBytes(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

// A face of four corners, wound so that it faces away from the box centre.
void AddFace(NavMeshGeometry& g, glm::vec3 centre, const glm::vec3 (&q)[4], uint8_t area) {
  const int base = static_cast<int>(g.vertices.size());
  g.vertices.insert(g.vertices.end(), std::begin(q), std::end(q));
  const glm::vec3 normal = glm::cross(q[1] - q[0], q[2] - q[0]);
  const glm::vec3 faceCentre = 0.25f * (q[0] + q[1] + q[2] + q[3]);
  // Recast takes the walkable side from the winding, so a box top wound the wrong way would count
  // as a ceiling. For a unit box the corners 2, 3, 7, 6 give a normal along -Y while the face lies
  // at +Y: the dot product is negative and the second order flips both triangles.
  const bool outward = glm::dot(normal, faceCentre - centre) >= 0.f;
  const int order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
  for (int i : order[outward ? 0 : 1]) g.indices.push_back(base + i);
  // Once for each of the two triangles.
  g.areas.push_back(area);
  g.areas.push_back(area);
}

// Covers the header too, so a damaged size or hash is found as well as a damaged tile.
uint64_t Checksum(const CacheHeader& header, const std::vector<unsigned char>& tile) {
  uint64_t h = 14695981039346656037ull;
  HashBytes(h, &header, sizeof header);
  HashBytes(h, tile.data(), tile.size());
  return h;
}

// Null means a miss for whatever reason, and BuildCached then bakes. The file does not hold the
// settings, so they keep their defaults here.
std::shared_ptr<NavMeshData> ReadCache(const std::string& path, uint64_t hash) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  CacheHeader header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return nullptr;
  // The size is checked before the resize below, so a damaged header cannot ask for more than 1
  // GiB, and the tile is long enough for the header copied out of it later.
  if (std::memcmp(header.magic, kMagic, 4) != 0 || header.version != kFormatVersion || header.hash != hash ||
      header.size < sizeof(dtMeshHeader) || header.size > (1ull << 30)) {
    return nullptr;
  }
  auto data = std::make_shared<NavMeshData>();
  data->tile.resize(header.size);
  if (!in.read(reinterpret_cast<char*>(data->tile.data()), static_cast<std::streamsize>(header.size))) return nullptr;
  uint64_t stored = 0;
  if (!in.read(reinterpret_cast<char*>(&stored), sizeof stored)) return nullptr;
  // The checksum must be the last thing in the file; extra bytes mean it is not what WriteCache
  // wrote.
  if (in.peek() != std::ifstream::traits_type::eof()) return nullptr;
  // Detour trusts the tile's offsets; a damaged one crashes inside it, so nothing unchecked
  // goes further.
  if (stored != Checksum(header, data->tile)) {
    Log::Warning("Navigation cache {} fails its checksum; baking again", path);
    return nullptr;
  }
  dtMeshHeader tileHeader;
  std::memcpy(&tileHeader, data->tile.data(), sizeof tileHeader);
  // An intact file may still come from a build with another Detour tile format.
  if (tileHeader.magic != DT_NAVMESH_MAGIC || tileHeader.version != DT_NAVMESH_VERSION) return nullptr;
  data->hash = hash;
  data->fromCache = true;
  return data;
}

// Returns an empty string on success, otherwise the reason as text.
std::string WriteCache(const std::string& path, const NavMeshData& data) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (ec) return fmt::format("navigation cache folder could not be made: {}", ec.message());
  // The block closes the stream before the rename.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    CacheHeader header{{kMagic[0], kMagic[1], kMagic[2], kMagic[3]}, kFormatVersion, data.hash, data.tile.size()};
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(data.tile.data()), static_cast<std::streamsize>(data.tile.size()));
    const uint64_t checksum = Checksum(header, data.tile);
    out.write(reinterpret_cast<const char*>(&checksum), sizeof checksum);
    if (!out) return fmt::format("navigation cache {} could not be written", temp);
  }
  std::filesystem::rename(temp, path, ec);  // a reader sees the old file or the whole new one
  if (ec) return fmt::format("navigation cache {} could not be replaced: {}", path, ec.message());
  return {};
}

}  // namespace

void NavMeshGeometry::AddMesh(const TriangleMesh& mesh, const glm::mat4& toWorld, uint8_t area) {
  const int base = static_cast<int>(vertices.size());
  const int count = static_cast<int>(mesh.vertices.size());
  for (const glm::vec3& v : mesh.vertices) vertices.emplace_back(toWorld * glm::vec4(v, 1.f));
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // Tested against this mesh's own count before base is added, so a bad index cannot land on a
    // vertex of another mesh. The area is skipped with the triangle, which keeps one area per
    // triangle.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    indices.insert(indices.end(), {base + a, base + b, base + c});
    areas.push_back(area);
  }
}

void NavMeshGeometry::AddBox(glm::vec3 h, const glm::mat4& toWorld, uint8_t area) {
  glm::vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is (+x, -y, +z).
    const glm::vec3 local(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    c[i] = glm::vec3(toWorld * glm::vec4(local, 1.f));
  }
  const glm::vec3 centre(toWorld * glm::vec4(0.f, 0.f, 0.f, 1.f));
  // The corners of a face share one bit and are listed around its edge, so neighbours differ in a
  // single bit. The winding is left to AddFace.
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    const glm::vec3 q[4] = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
    AddFace(*this, centre, q, area);
  }
}

NavMeshGeometry NavMeshBuilder::CollectGeometry() {
  NavMeshGeometry g;
  for (GameObject* go : Engine::Current().objects()) {
    if (!go || !go->activeInHierarchy()) continue;
    for (Collider* collider : go->GetComponents<Collider>()) {
      // Triggers block nothing, and a collider attached to a rigidbody may move, so neither
      // belongs in a static bake.
      if (!collider->isActiveAndEnabled() || collider->isTrigger || collider->attachedRigidbody()) continue;
      // Without an enabled source the collider still goes in, as an obstacle that cuts holes in
      // the mesh around it.
      NavMeshSource* source = go->GetComponentInParent<NavMeshSource>();
      const uint8_t area = source && source->isActiveAndEnabled()
                               ? static_cast<uint8_t>(std::clamp(source->area, 0, NavMesh::MaxArea))
                               : static_cast<uint8_t>(NavMesh::NotWalkableArea);
      const Transform& t = collider->transform();
      // Rotation and translation only: sizes have to come from the shape, and a mesh gets its
      // scale multiplied in below.
      const glm::mat4 pose = glm::translate(glm::mat4(1.f), t.TransformPoint(collider->center)) *
                             glm::mat4_cast(t.rotation());
      const ColliderShape s = collider->Shape();
      switch (s.kind) {
        case ColliderShape::Kind::Box: g.AddBox(s.halfExtents, pose, area); break;
        // Spheres and capsules are baked as the boxes around them, a little larger than the shapes
        // themselves.
        case ColliderShape::Kind::Sphere: g.AddBox(glm::vec3(s.radius), pose, area); break;
        case ColliderShape::Kind::Capsule: {
          glm::vec3 h(s.radius);
          // Radius 0.5 and half segment 0.5 along axis 1 give half extents (0.5, 1, 0.5).
          h[s.axis] += s.halfSegment;
          g.AddBox(h, pose, area);
          break;
        }
        case ColliderShape::Kind::Mesh:
          if (s.mesh) g.AddMesh(*s.mesh, glm::scale(pose, s.meshScale), area);
          break;
      }
    }
  }
  return g;
}

// Hashes raw bytes in order, so the same triangles collected in another order count as different
// geometry and are baked again.
uint64_t NavMeshBuilder::Hash(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
  uint64_t h = 14695981039346656037ull;
  HashBytes(h, &kFormatVersion, sizeof kFormatVersion);
  // Listed by hand: a new setting that affects the bake must be added here, or a cached tile made
  // with its old value would be reused.
  const float settings[] = {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope,
                            s.cellSize,    s.cellHeight,  s.minRegionArea};
  HashBytes(h, settings, sizeof settings);
  HashBytes(h, g.vertices.data(), g.vertices.size() * sizeof(glm::vec3));
  HashBytes(h, g.indices.data(), g.indices.size() * sizeof(int));
  HashBytes(h, g.areas.data(), g.areas.size());
  return h;
}

NavMeshBuildResult NavMeshBuilder::Build(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
  NavMeshBuildResult result;
  const int nv = static_cast<int>(g.vertices.size());
  const int nt = g.triangleCount();
  // The triangle count comes from the areas, so the indices must match it before Recast reads
  // three per triangle.
  if (nt == 0 || g.indices.size() != g.areas.size() * 3) {
    result.error = "no geometry to bake a navigation mesh from";
    return result;
  }
  for (int index : g.indices) {
    if (index < 0 || index >= nv) {
      result.error = "navigation geometry has an index out of range";
      return result;
    }
  }

  rcConfig cfg{};
  // The lower bounds keep the divisions below away from zero.
  cfg.cs = std::max(s.cellSize, 0.01f);
  cfg.ch = std::max(s.cellHeight, 0.01f);
  cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.f, 89.f);
  // Recast counts in cells. Height and radius round up and climb rounds down, so rounding never
  // lets the agent through where it does not fit. The defaults give 2 / 0.05 = 40, 0.4 / 0.05 = 8
  // and 0.5 / 0.25 = 2 cells.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentClimb / cfg.ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
  cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Square metres to cells: 2 / (0.25 * 0.25) = 32.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.f;
  cfg.detailSampleMaxError = cfg.ch;
  // There is a first vertex, since at least one triangle exists and its indices passed the range
  // check.
  const float* verts = &g.vertices[0].x;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Bounds memory and time; with cells of 0.25 the limit is 2048 metres a side.
  if (cfg.width > 8192 || cfg.height > 8192) {
    result.error = fmt::format("navigation grid of {} x {} cells is too large", cfg.width, cfg.height);
    return result;
  }

  std::vector<unsigned char> areas(static_cast<size_t>(nt));
  for (int t = 0; t < nt; ++t) {
    const int area = std::min<int>(g.areas[static_cast<size_t>(t)], NavMesh::MaxArea);
    // Recast's null area is 0, which is also WalkableArea, so areas are shifted up by one during
    // the bake and shifted back before packing.
    areas[static_cast<size_t>(t)] = area == NavMesh::NotWalkableArea ? RC_NULL_AREA : static_cast<unsigned char>(area + 1);
  }
  rcContext ctx(false);
  // Only clears the area of triangles that are too steep or face down; the others keep theirs.
  rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, g.indices.data(), nt, areas.data());

  auto fail = [&result](const char* step) {
    result.error = fmt::format("navigation bake failed while {}", step);
    return result;
  };
  // Declared outside the block because the later steps read it, while the larger solid field is
  // freed at the block's end.
  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  {
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
      return fail("making the height field");
    }
    if (!rcRasterizeTriangles(&ctx, verts, nv, g.indices.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
      return fail("rasterizing");
    }
    // This filter can make low obstacles walkable again, so it runs before the two that remove
    // ledges and spans with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
      return fail("compacting the height field");
    }
  }
  // Pulls the walkable area back from walls and edges by the radius, so that a path can be
  // followed by the agent's centre. It has to precede the distance field, from which the regions
  // are grown.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("building regions");
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return fail("tracing contours");
  }
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return fail("building polygons");
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    return fail("building the height detail");
  }
  if (poly->npolys == 0) {
    result.error = "navigation bake found nothing walkable";
    return result;
  }
  // 0xffff marks an unused corner in the polygon lists, so it cannot serve as a vertex index.
  if (poly->nverts >= 0xffff) return fail("packing vertices (too many)");

  std::vector<unsigned short> flags(static_cast<size_t>(poly->npolys));
  for (int i = 0; i < poly->npolys; ++i) {
    // Undoes the shift and sets the flag that area masks are tested against: a stored 3 becomes
    // area 2 with flag 4. The highest area, 15, gives 32768, which still fits 16 bits.
    const int area = std::max(0, static_cast<int>(poly->areas[i]) - 1);
    poly->areas[i] = static_cast<unsigned char>(area);
    flags[static_cast<size_t>(i)] = static_cast<unsigned short>(1u << area);
  }
  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = flags.data();
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* bytes = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &bytes, &size)) return fail("packing the Detour tile");
  auto data = std::make_shared<NavMeshData>();
  data->tile.assign(bytes, bytes + size);
  // Detour allocated the bytes, so its own function frees them once they are copied.
  dtFree(bytes);
  data->settings = s;
  data->hash = Hash(g, s);
  result.data = std::move(data);
  return result;
}

std::string NavMeshBuilder::CachePath(const std::string& directory, uint64_t hash) {
  return fmt::format("{}/navmesh/{:016x}.nav", directory, hash);
}

NavMeshBuildResult NavMeshBuilder::BuildCached(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                               const std::string& directory) {
  if (directory.empty()) return Build(geometry, settings);
  const uint64_t hash = Hash(geometry, settings);
  const std::string path = CachePath(directory, hash);
  if (auto cached = ReadCache(path, hash)) {
    // The hash covers the settings, so a hit was baked with equal ones.
    cached->settings = settings;
    return {std::move(cached), {}};
  }
  NavMeshBuildResult result = Build(geometry, settings);
  // A failed write only sets the error; the bake stays usable. When the bake itself failed, its
  // error is kept.
  if (result.data) result.error = WriteCache(path, *result.data);
  return result;
}

namespace {
std::string ScenePath(const std::string& directory, std::string_view scene) {
  std::string file;
  // Keeps separators and other special characters out of the file name: "Level 1/a" becomes
  // "Level_1_a".
  for (char c : scene) file += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return (std::filesystem::path(directory) / "navmesh" / (file + ".last")).string();
}
}  // namespace

// Errors are dropped on purpose: without this file the next load merely has no bake to read ahead.
void NavMeshBuilder::RememberSceneBake(const std::string& directory, std::string_view scene, uint64_t hash) {
  if (directory.empty() || scene.empty()) return;
  const std::string path = ScenePath(directory, scene);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << hash << '\n';
    if (!out) return;
  }
  std::filesystem::rename(temp, path, ec);
}

std::shared_ptr<NavMeshData> NavMeshBuilder::LoadSceneBake(const std::string& directory, std::string_view scene) {
  if (directory.empty() || scene.empty()) return nullptr;
  std::ifstream in(ScenePath(directory, scene));
  uint64_t hash = 0;
  // A file that is missing, empty or not a number fails this one test.
  if (!(in >> hash)) return nullptr;
  // The tile may be gone or outdated by now; ReadCache makes the same checks as for a normal bake
  // and gives null.
  return ReadCache(CachePath(directory, hash), hash);
}

}  // namespace engine
