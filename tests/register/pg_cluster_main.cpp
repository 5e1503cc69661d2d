// The register tests' PostgreSQL server for ctest's fixture:
//   pg_cluster start STATE_FILE   starts one, writes its folder to STATE_FILE
//   pg_cluster stop STATE_FILE    stops it and removes the folder and the file
#include <fstream>
#include <iostream>
#include <string>

#include "support/pg_cluster.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pg_cluster start|stop STATE_FILE\n";
    return 2;
  }
  const std::string verb = argv[1];
  const std::string state = argv[2];
  try {
    if (verb == "start") {
      const std::filesystem::path folder = tch::test::StartPgCluster();
      std::ofstream(state, std::ios::trunc) << folder.string() << '\n';
      return 0;
    }
    if (verb == "stop") {
      std::string folder;
      std::getline(std::ifstream(state), folder);
      tch::test::StopPgCluster(folder);
      std::filesystem::remove(state);
      return 0;
    }
  } catch (const std::exception& error) {
    std::cerr << "pg_cluster " << verb << ": " << error.what() << '\n';
    return 1;
  }
  std::cerr << "usage: pg_cluster start|stop STATE_FILE\n";
  return 2;
}
