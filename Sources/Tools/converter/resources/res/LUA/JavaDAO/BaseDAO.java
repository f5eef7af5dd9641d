package DAOClasses;

import util.HibernateUtil;

public interface BaseDAO<T, ID extends java.io.Serializable> {
    Query  queryObject = session.createSQLQuery(queryString);
    public void deleteAll(Collection<T> list);
}
