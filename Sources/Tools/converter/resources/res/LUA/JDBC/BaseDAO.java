package DAO;

import connectiondb.DbConnection;

public class BaseDAO {
    // resource 153
}
