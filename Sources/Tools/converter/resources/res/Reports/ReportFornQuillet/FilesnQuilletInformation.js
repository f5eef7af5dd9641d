// FilesnQuilletInformation page
