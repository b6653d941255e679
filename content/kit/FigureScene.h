#pragma once

namespace content::kit {

// Every figure of the kit playing each of its motions in a row, for looking at them: the
// attackers' five kinds and motions in front, the defenders' behind. Scene "figures".
void BuildFigureScene();

}  // namespace content::kit
