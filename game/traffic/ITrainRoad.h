#pragma once
// What a crossing alarm asks of the piece it stands on: send one train now.

class ITrainRoad {
 public:
  virtual void SpawnTrain() = 0;

 protected:
  ~ITrainRoad() = default;
};
