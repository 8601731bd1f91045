/*
 * Works out slides that take the ball over every path cell. The solver turns the grid into a graph
 * of resting cells, groups the cells that can reach each other into parts, searches for a chain of
 * parts that covers the level and then writes that chain out as slides. movesCoverLevel() replays
 * a given list, and everyTileReachable() asks only whether each tile can still be reached from
 * where the ball is. They all move the ball through slideFrom(), which goes by the path flag
 * alone.
 */
#include "path/path_solver.h"

#include <algorithm>
#include <deque>
#include <functional>

namespace tg {

namespace {

// This order fixes the order of the edges, and with it which of several solutions is found.
constexpr Direction kDirections[] = {Direction::Left, Direction::Right, Direction::Up, Direction::Down};

struct Edge {
  int from = 0, to = 0;
  Direction d = Direction::Left;
  std::vector<int> cells;  // path-cell numbers entered
};

// The resting cells reachable from (1, 1) and the slides between them.
struct RestGraph {
  // A node's number is its place in this list. Node 0 must be the start cell (1, 1): the search
  // for parts and the writing of moves both begin at 0.
  std::vector<POS> nodes;
  std::vector<std::vector<int>> out;  // edge indices per node
  std::vector<Edge> edges;
};

// One object serves one solve(): the graph, the part count and the step count build up and are not
// reset. The grid is held by reference and has to outlive the solver.
class Solver {
 public:
  explicit Solver(const PathGrid& grid) : grid_(grid) {
    // Numbers the path cells in grid order: wall, path, path gives -1, 0, 1. The covered lists
    // need one entry per path cell only.
    for (const POS& p : grid.cells()) cellIndex_.push_back(p.done ? pathCells_++ : -1);
  }

  std::optional<std::vector<Direction>> solve() {
    // Without a path cell at the start, the empty list is the answer if the grid has no path at
    // all; otherwise there is no solution.
    if (!grid_.isPath(1, 1)) return pathCells_ == 0 ? std::optional<std::vector<Direction>>(std::vector<Direction>{})
                                                     : std::nullopt;
    buildGraph();
    findParts();
    std::vector<int> chain, links;
    std::vector<char> covered(size_t(pathCells_), 0);
    mark(covered, cellNumber(1, 1));
    if (!searchChain(partOf_[0], covered, chain, links)) return std::nullopt;
    return writeMoves(chain, links);
  }

 private:
  int cellNumber(int32_t x, int32_t z) const {
    const POS* p = grid_.find(x, z);
    if (!p) return -1;
    // find() returns a pointer into the grid's own list, so the distance from its first element is
    // the cell's index.
    return cellIndex_[size_t(p - grid_.cells().data())];
  }
  void mark(std::vector<char>& covered, int cell) const {
    if (cell >= 0) covered[size_t(cell)] = 1;
  }

  int nodeOf(POS p) {
    for (size_t i = 0; i < g_.nodes.size(); ++i)
      if (g_.nodes[i].x == p.x && g_.nodes[i].z == p.z) return int(i);
    g_.nodes.push_back(p);
    g_.out.emplace_back();
    return int(g_.nodes.size() - 1);
  }

  // The node list grows while it is being walked: each new stop is appended and gets its own turn
  // later, until no slide leads to an unknown cell. nodeOf() may move the vectors' storage, so
  // nodes are addressed by number and no reference is kept across the call.
  void buildGraph() {
    nodeOf(POS{1, 1});
    for (size_t n = 0; n < g_.nodes.size(); ++n) {
      for (Direction d : kDirections) {
        const SlideResult s = slideFrom(grid_, g_.nodes[n], d);
        // Nothing passed means the neighbour is not path, so there is no slide in this direction.
        if (s.passed.empty()) continue;
        Edge e;
        e.from = int(n);
        e.d = d;
        for (const POS& c : s.passed) e.cells.push_back(cellNumber(c.x, c.z));
        e.to = nodeOf(s.stop);
        g_.out[n].push_back(int(g_.edges.size()));
        g_.edges.push_back(std::move(e));
      }
    }
  }

  // Strongly connected parts (Tarjan), with the cells every slide inside a part covers.
  void findParts() {
    const int n = int(g_.nodes.size());
    std::vector<int> index(size_t(n), -1), low(size_t(n), 0), stack;
    std::vector<char> onStack(size_t(n), 0);
    partOf_.assign(size_t(n), -1);
    int counter = 0;
    // index is the visiting order, -1 for not visited. low is the smallest order number found to
    // be reachable among the nodes still on the stack. A node whose two numbers match is the first
    // one visited in its part, and the part is everything from it to the top of the stack.
    std::function<void(int)> visit = [&](int v) {
      index[size_t(v)] = low[size_t(v)] = counter++;
      stack.push_back(v);
      onStack[size_t(v)] = 1;
      for (int ei : g_.out[size_t(v)]) {
        const int w = g_.edges[size_t(ei)].to;
        if (index[size_t(w)] < 0) {
          visit(w);
          low[size_t(v)] = std::min(low[size_t(v)], low[size_t(w)]);
        } else if (onStack[size_t(w)]) {
          low[size_t(v)] = std::min(low[size_t(v)], index[size_t(w)]);
        }
      }
      if (low[size_t(v)] == index[size_t(v)]) {
        // A part is numbered only after the parts it leads to, so every exit goes to a lower
        // number. A chain of parts therefore cannot run in a circle.
        const int part = parts_++;
        for (;;) {
          const int w = stack.back();
          stack.pop_back();
          onStack[size_t(w)] = 0;
          partOf_[size_t(w)] = part;
          if (w == v) break;
        }
      }
    };
    // One call reaches all nodes, because buildGraph() found each of them from node 0.
    visit(0);
    partCells_.assign(size_t(parts_), {});
    partExits_.assign(size_t(parts_), {});
    for (size_t ei = 0; ei < g_.edges.size(); ++ei) {
      const Edge& e = g_.edges[ei];
      const int a = partOf_[size_t(e.from)], b = partOf_[size_t(e.to)];
      // Inside a part the ball can always get back, so all its slides can be made and their cells
      // count together. A slide to another part is one-way, so its cells count only if the chain
      // takes it.
      if (a == b) {
        partCells_[size_t(a)].insert(partCells_[size_t(a)].end(), e.cells.begin(), e.cells.end());
      } else {
        partExits_[size_t(a)].push_back(int(ei));
      }
    }
  }

  bool allCovered(const std::vector<char>& covered) const {
    return std::all_of(covered.begin(), covered.end(), [](char c) { return c != 0; });
  }

  // Depth first over chains of parts; a chain ends when the cells are all covered.
  bool searchChain(int part, std::vector<char> covered, std::vector<int>& chain, std::vector<int>& links) {
    // Once the limit is passed, every further call fails at once. No result can therefore also
    // mean that the search gave up.
    if (++searchSteps_ > kMaxSearchSteps) return false;
    chain.push_back(part);
    // covered is passed by value, so the marks made here vanish when this branch is abandoned.
    for (int c : partCells_[size_t(part)]) mark(covered, c);
    if (allCovered(covered)) return true;
    for (int ei : partExits_[size_t(part)]) {
      const Edge& e = g_.edges[size_t(ei)];
      std::vector<char> next = covered;
      for (int c : e.cells) mark(next, c);
      // links[i] leads from chain[i] to chain[i + 1], so a successful search leaves one link fewer
      // than parts.
      links.push_back(ei);
      if (searchChain(partOf_[size_t(e.to)], std::move(next), chain, links)) return true;
      links.pop_back();
    }
    chain.pop_back();
    return false;
  }

  // Shortest slides from `start` to a node where `goal` holds, inside part `part`.
  std::vector<int> pathWithin(int start, int part, const std::function<bool(int node)>& goal) const {
    // Per node, the edge it was first reached by; -2 means not reached and -1 marks the start,
    // where the walk back ends.
    std::vector<int> via(g_.nodes.size(), -2);
    std::deque<int> queue{start};
    via[size_t(start)] = -1;
    while (!queue.empty()) {
      const int v = queue.front();
      queue.pop_front();
      // The start is tested too, so an empty result means either that the goal already holds there
      // or that no node meets it. The caller has to tell the two apart.
      if (goal(v)) {
        std::vector<int> edges;
        for (int at = v; via[size_t(at)] >= 0; at = g_.edges[size_t(via[size_t(at)])].from) edges.push_back(via[size_t(at)]);
        std::reverse(edges.begin(), edges.end());
        return edges;
      }
      for (int ei : g_.out[size_t(v)]) {
        const int w = g_.edges[size_t(ei)].to;
        if (partOf_[size_t(w)] != part || via[size_t(w)] != -2) continue;
        via[size_t(w)] = ei;
        queue.push_back(w);
      }
    }
    return {};
  }

  // Turns the chain into slides: each part is cleared of uncovered cells before its link is taken,
  // since the ball cannot come back. at is the node the ball rests on, and take() keeps it and
  // covered in step with the moves.
  std::vector<Direction> writeMoves(const std::vector<int>& chain, const std::vector<int>& links) {
    std::vector<Direction> moves;
    std::vector<char> covered(size_t(pathCells_), 0);
    mark(covered, cellNumber(1, 1));
    int at = 0;
    auto take = [&](int ei) {
      const Edge& e = g_.edges[size_t(ei)];
      moves.push_back(e.d);
      for (int c : e.cells) mark(covered, c);
      at = e.to;
    };
    auto useful = [&](int ei) {
      const Edge& e = g_.edges[size_t(ei)];
      return std::any_of(e.cells.begin(), e.cells.end(), [&](int c) { return c >= 0 && !covered[size_t(c)]; });
    };
    for (size_t k = 0; k < chain.size(); ++k) {
      const int part = chain[k];
      // Every slide inside the part that still covers something new, nearest first.
      for (;;) {
        const std::vector<int> route = pathWithin(at, part, [&](int v) {
          for (int ei : g_.out[size_t(v)])
            if (partOf_[size_t(g_.edges[size_t(ei)].to)] == part && useful(ei)) return true;
          return false;
        });
        // An empty route ends the loop only if the current node has no useful slide of its own;
        // otherwise the ball is already in the right place.
        if (route.empty() && !std::any_of(g_.out[size_t(at)].begin(), g_.out[size_t(at)].end(), [&](int ei) {
              return partOf_[size_t(g_.edges[size_t(ei)].to)] == part && useful(ei);
            }))
          break;
        for (int ei : route) take(ei);
        // The nodes passed on the way had no useful slide inside the part, or the route would have
        // ended there. So the slide found here is still useful, and each round covers at least one
        // new cell, which ends the loop.
        for (int ei : g_.out[size_t(at)])
          if (partOf_[size_t(g_.edges[size_t(ei)].to)] == part && useful(ei)) {
            take(ei);
            break;
          }
      }
      if (k < links.size()) {
        // The link starts at one particular node of this part, so the ball is first brought there,
        // over covered cells if need be.
        const int exitFrom = g_.edges[size_t(links[k])].from;
        for (int ei : pathWithin(at, part, [&](int v) { return v == exitFrom; })) take(ei);
        take(links[k]);
      }
    }
    return moves;
  }

  static constexpr long kMaxSearchSteps = 200000;
  const PathGrid& grid_;
  std::vector<int> cellIndex_;  // per grid entry: its path-cell number, or -1
  int pathCells_ = 0;
  RestGraph g_;
  std::vector<int> partOf_;
  int parts_ = 0;
  std::vector<std::vector<int>> partCells_;
  std::vector<std::vector<int>> partExits_;
  long searchSteps_ = 0;
};

}  // namespace

// Moves cell by cell until the next one is not path. passed leaves out the starting cell: from one
// end of a three-cell corridor it holds two cells, and stop is the last of them. A blocked slide
// returns the starting place and an empty list.
SlideResult slideFrom(const PathGrid& grid, POS from, Direction d) {
  SlideResult r;
  r.stop = POS{from.x, from.z};
  for (;;) {
    const POS next = neighbourOf(r.stop.x, r.stop.z, d);
    if (!grid.isPath(next.x, next.z)) break;
    r.stop = next;
    r.passed.push_back(next);
  }
  return r;
}

std::optional<std::vector<Direction>> solveLevel(const PathGrid& grid) { return Solver(grid).solve(); }

// Replays the moves from (1, 1). A blocked move changes nothing and is not an error, and a grid
// without path cells is covered by any list.
bool movesCoverLevel(const PathGrid& grid, const std::vector<Direction>& moves) {
  std::vector<char> covered(grid.size(), 0);
  auto cover = [&](POS p) {
    if (const POS* c = grid.find(p.x, p.z)) covered[size_t(c - grid.cells().data())] = 1;
  };
  POS at{1, 1};
  cover(at);
  for (Direction d : moves) {
    const SlideResult s = slideFrom(grid, at, d);
    for (const POS& p : s.passed) cover(p);
    at = s.stop;
  }
  for (size_t i = 0; i < grid.size(); ++i)
    if (grid.cells()[i].done && !covered[i]) return false;
  return true;
}

// Goes breadth first through the resting cells the ball can get to and marks each cell passed on
// the way. Tiles are judged one by one: with two one-way branches holding a tile each, the answer
// is true although no single route takes both.
bool everyTileReachable(const PathGrid& grid, POS ball, const std::vector<POS>& tiles) {
  std::vector<char> reached(grid.size(), 0), rested(grid.size(), 0);
  auto index = [&](POS p) -> long {
    const POS* c = grid.find(p.x, p.z);
    return c ? long(c - grid.cells().data()) : -1;
  };
  auto reach = [&](POS p) {
    if (const long i = index(p); i >= 0) reached[size_t(i)] = 1;
  };
  std::deque<POS> restCells{ball};
  reach(ball);
  if (const long i = index(ball); i >= 0) rested[size_t(i)] = 1;
  while (!restCells.empty()) {
    const POS at = restCells.front();
    restCells.pop_front();
    for (Direction d : kDirections) {
      const SlideResult s = slideFrom(grid, at, d);
      for (const POS& p : s.passed) reach(p);
      const long stop = index(s.stop);
      // A blocked slide stops where it began, a cell already marked as rested, so it is dropped
      // here. Queuing each resting cell once is what ends the loop.
      if (stop < 0 || rested[size_t(stop)]) continue;
      rested[size_t(stop)] = 1;
      restCells.push_back(s.stop);
    }
  }
  // No tiles at all gives true; a tile outside the grid gives false.
  return std::all_of(tiles.begin(), tiles.end(), [&](POS t) {
    const long i = index(t);
    return i >= 0 && reached[size_t(i)];
  });
}

}  // namespace tg
